// Reports, once a window has been painted for the first time, the time since launch and the
// processor time used so far and the peak resident memory, then ends the process at once:
// what a program spends tearing down is not start-up (a bare window would spend most of its
// instructions there), so an instruction count of the whole process stops at the first paint. The
// launch time is bash's $EPOCHREALTIME taken just before exec, passed in SITOMER_LAUNCH
// ("seconds.microseconds").
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !FDone) {
            FDone = true;
            // Report after this paint has reached the screen.
            QTimer::singleShot(0, this, [] {
                std::printf("startup_ms=%.2f cpu_ms=%.2f vmhwm_kib=%ld\n", SinceLaunchMs(), CpuMs(),
                            PeakKib());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    static double SinceLaunchMs() {
        const char* launch = std::getenv("SITOMER_LAUNCH");
        if (launch == nullptr)
            return -1;
        const double start = std::strtod(launch, nullptr);
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return (std::chrono::duration<double>(now).count() - start) * 1000.0;
    }
    // Processor time of the whole process since exec (loading included): steadier than
    // wall time on a busy machine.
    static double CpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    static long PeakKib() {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                return std::strtol(line.c_str() + 6, nullptr, 10);
        return -1;
    }

    bool FDone = false;
};
