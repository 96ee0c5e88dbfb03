#include "WindowSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

struct THeldMessage {
    QtMsgType Type;
    QByteArray File, Function, Category;
    int Line;
    QString Text;
};

struct TGuardState {
    std::mutex Mutex;
    QtMessageHandler Previous = nullptr;
    std::vector<THeldMessage> Held;
    std::string Program;
    std::string PlatformOption;   // -platform NAME, if given
    std::string DisplayOption;    // -display NAME, if given
    std::string PluginPathOption; // -platformpluginpath FOLDER, if given
};

TGuardState* Guard = nullptr;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The names of the platforms Qt can load, as their plugins' metadata gives them ("Keys",
// which Qt matches a platform name against, ignoring case): the plugins in the folder named
// by -platformpluginpath or QT_QPA_PLATFORM_PLUGIN_PATH and in the "platforms" folder of
// each of Qt's library paths. Debian's Qt is built shared, so no platform is built in.
// Read only once Qt has given up, so a start that succeeds pays nothing for it.
QStringList InstalledPlatforms() {
    QStringList folders;
    if (!Guard->PluginPathOption.empty())
        folders.append(QString::fromLocal8Bit(Guard->PluginPathOption));
    else if (const QString path = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
             !path.isEmpty())
        folders.append(path);
    for (const QString& path : QCoreApplication::libraryPaths())
        folders.append(path + QStringLiteral("/platforms"));
    QStringList names;
    for (const QString& folder : folders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            const QJsonObject meta = QPluginLoader(file.absoluteFilePath()).metaData();
            const QJsonArray keys = meta.value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const QJsonValue key : keys)
                names.append(key.toString());
        }
    return names;
}

// What could not be opened, for the user: one line without the program's name.
std::string Failure() {
    const QStringList installed = InstalledPlatforms();
    const auto isInstalled = [&installed](const std::string& name) {
        // Where no platform plugin is found at all, a platform counts as installed: it
        // then "could not start".
        return installed.isEmpty() ||
               installed.contains(QString::fromStdString(name), Qt::CaseInsensitive);
    };
    const std::string x11 =
        !Guard->DisplayOption.empty() ? Guard->DisplayOption : Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    const std::string noWayland = "Qt's Wayland platform is not installed (Debian package "
                                  "qt6-wayland)";
    const auto x11Failure = [&x11] {
        return x11.empty()
                   ? std::string("cannot open the window: no X display is set (DISPLAY)")
                   : "cannot open the window: no connection to the X display " + Quoted(x11);
    };
    const auto waylandFailure = [&wayland] {
        return "cannot open the window: no connection to the Wayland display " +
               Quoted(wayland.empty() ? "wayland-0" : wayland);
    };

    // A platform the user chose: its name, before any ";" alternative or ":" option.
    std::string source = "-platform";
    std::string chosen = Guard->PlatformOption;
    if (chosen.empty()) {
        source = "QT_QPA_PLATFORM";
        chosen = Environment("QT_QPA_PLATFORM");
    }
    if (!chosen.empty()) {
        const std::string name = chosen.substr(0, chosen.find_first_of(";:"));
        if (!isInstalled(name))
            return "cannot open the window: the Qt platform " + Quoted(name) + " (" + source +
                   ") is not installed" +
                   (name.rfind("wayland", 0) == 0 ? " (Debian package qt6-wayland)" : "");
        if (name == "xcb")
            return x11Failure();
        if (name.rfind("wayland", 0) == 0)
            return waylandFailure();
        return "cannot open the window: the Qt platform " + Quoted(name) + " (" + source +
               ") could not start";
    }

    // Qt's own choice: Wayland when WAYLAND_DISPLAY is set, then X11.
    if (!x11.empty()) {
        if (!wayland.empty() && isInstalled("wayland"))
            return waylandFailure() + " nor to the X display " + Quoted(x11);
        return x11Failure();
    }
    if (!wayland.empty())
        return isInstalled("wayland")
                   ? waylandFailure()
                   : "cannot open the window on the Wayland display " + Quoted(wayland) + ": " +
                         noWayland + ", and no X display is set (DISPLAY)";
    return "no display to open the window on (DISPLAY is not set); start the program from a "
           "desktop session";
}

// Qt's one fatal message while the QApplication is made: it found no platform that could
// start, and aborts once the handler returns. The program's only reliance on how Qt reports
// that (tests/window/start-failures checks it on each Qt the program supports).
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Say what failed, once, from the options and the environment; Qt's own text is
        // for people, not read.
        const std::string line = Guard->Program + ": " + Failure() + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(Guard->Mutex);
    Guard->Held.push_back({type, QByteArray(context.file), QByteArray(context.function),
                           QByteArray(context.category), context.line, text});
}

std::string OptionValue(int argc, char** argv, const char* option) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-') // Qt takes its options with one dash or two
            ++arg;
        if (std::strcmp(arg, option) == 0)
            return argv[i + 1];
    }
    return {};
}

} // namespace

TWindowSystemGuard::TWindowSystemGuard(int argc, char** argv) {
    Guard = new TGuardState;
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    const char* slash = std::strrchr(program, '/');
    Guard->Program = slash != nullptr ? slash + 1 : program;
    Guard->PlatformOption = OptionValue(argc, argv, "-platform");
    Guard->DisplayOption = OptionValue(argc, argv, "-display");
    Guard->PluginPathOption = OptionValue(argc, argv, "-platformpluginpath");
    Guard->Previous = qInstallMessageHandler(HoldMessage);
}

TWindowSystemGuard::~TWindowSystemGuard() {
    qInstallMessageHandler(Guard->Previous);
    std::vector<THeldMessage> held;
    {
        const std::lock_guard lock(Guard->Mutex);
        held.swap(Guard->Held);
    }
    for (const THeldMessage& m : held) {
        const QMessageLogContext context(m.File.isEmpty() ? nullptr : m.File.constData(), m.Line,
                                         m.Function.isEmpty() ? nullptr : m.Function.constData(),
                                         m.Category.isEmpty() ? nullptr : m.Category.constData());
        Guard->Previous(m.Type, context, m.Text);
    }
    delete Guard;
    Guard = nullptr;
}
