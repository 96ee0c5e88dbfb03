// Standard output through one large buffer, written with write(2): long outputs (split, stream)
// cost no allocation per line, and a reader that went away (EPIPE) stops them quietly.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class TOutput {
public:
    explicit TOutput(int fd, std::size_t capacity = std::size_t{1} << 20);
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    /// Room for at least n bytes at the returned pointer (flushing, or growing for a long line);
    /// finish with Commit(end of what was written).
    char* Reserve(std::size_t n);
    void Commit(char* end) noexcept { FUsed = static_cast<std::size_t>(end - FBuffer.get()); }
    void Append(std::string_view text);

    /// Writes what is buffered. After a failure the rest is dropped.
    void Flush();
    /// Writing failed for another reason than a reader that went away (a full disk, ...).
    bool Failed() const noexcept { return FFailed; }
    /// Nothing more is written: the reader closed its end (EPIPE) or writing failed.
    bool Stopped() const noexcept { return FReaderGone || FFailed; }

private:
    int FFd;
    std::size_t FCapacity;
    std::size_t FUsed = 0;
    std::unique_ptr<char[]> FBuffer;
    bool FReaderGone = false;
    bool FFailed = false;
};
