// Opening the window system. When Qt finds no way to open a window (no display, a display
// that does not answer, a platform plugin that is missing or fails to start), it prints
// several lines and aborts with a core file. The guard turns every such case into one line
// that names the display or platform and exit status 1.
#pragma once

/// Lives across the construction of the QApplication. Meanwhile Qt's messages are held
/// back: if Qt gives up, the program writes "<program>: <what failed>" to standard error and
/// ends with status 1 (no abort); otherwise the held messages go on to the message handler
/// that was installed before, in order, when the guard is destroyed.
class TWindowSystemGuard {
public:
    /// Takes the -platform and -display options from argv before Qt consumes them.
    TWindowSystemGuard(int argc, char** argv);
    ~TWindowSystemGuard();
    TWindowSystemGuard(const TWindowSystemGuard&) = delete;
    TWindowSystemGuard& operator=(const TWindowSystemGuard&) = delete;
};
