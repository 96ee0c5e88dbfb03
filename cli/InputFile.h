// A file the command line reads by the name the user gave: standard input for "-".
#pragma once

#include <string_view>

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
