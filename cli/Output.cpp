#include "Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

TOutput::TOutput(int fd, std::size_t capacity)
    : FFd(fd), FCapacity(capacity), FBuffer(new char[capacity]) {}

char* TOutput::Reserve(std::size_t n) {
    if (FCapacity - FUsed < n) {
        Flush();
        if (FCapacity < n) {
            FCapacity = n;
            FBuffer.reset(new char[n]);
        }
    }
    return FBuffer.get() + FUsed;
}

void TOutput::Append(std::string_view text) {
    char* out = Reserve(text.size());
    std::memcpy(out, text.data(), text.size());
    Commit(out + text.size());
}

void TOutput::Flush() {
    const char* data = FBuffer.get();
    std::size_t left = Stopped() ? 0 : FUsed;
    while (left > 0) {
        const ssize_t written = write(FFd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            (errno == EPIPE ? FReaderGone : FFailed) = true;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    FUsed = 0;
}
