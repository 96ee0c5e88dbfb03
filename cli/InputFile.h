// A file the command line reads by the name the user gave: standard input for "-".
#pragma once

#include <string_view>

/// True when fd holds something to read now (or its end): a read would not wait. A run
/// writes out what it has buffered before a read that would wait, so that a pipeline's next
/// stage gets each result as soon as its input has come.
bool InputReady(int fd);

class TInputFile {
public:
    /// Opens name for reading ("-": standard input, left open). Raises Exception
    /// "NAME: <what> nelze otevřít: <the system's reason>." when it cannot.
    TInputFile(std::string_view name, std::string_view what);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    int Fd() const noexcept { return FFd; }

private:
    int FFd;
    bool FOwned;
};
