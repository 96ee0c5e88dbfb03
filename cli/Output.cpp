#include "Output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

TOutput::TOutput(int fd) : FFd(fd), FBuffer(new char[Capacity]) {}

TOutput::TOutput() : FFd(-1), FSize(4096), FBuffer(new char[FSize]) {}

void TOutput::Append(std::string_view text) {
    TWriter(*this).Put(text);
}

void TOutput::MakeRoom(char* end, std::size_t size) {
    Commit(end);
    if (FFd < 0) { // in memory: grow, keeping the text
        const std::size_t grown = std::max(2 * FSize, FUsed + size);
        std::unique_ptr<char[]> buffer(new char[grown]);
        std::memcpy(buffer.get(), FBuffer.get(), FUsed);
        FBuffer = std::move(buffer);
        FSize = grown;
        return;
    }
    Flush();
    if (size > FSize) { // a text longer than the buffer: a buffer as long as the text
        FBuffer.reset(new char[size]);
        FSize = size;
    }
}

void TOutput::Flush() {
    std::string_view text(FBuffer.get(), FUsed);
    while (!text.empty() && !Stopped()) {
        const ssize_t written = write(FFd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            (errno == EPIPE ? FReaderGone : FFailed) = true;
            FError = errno;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    FUsed = 0;
}
