#include "PlanCommand.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "PlanExport.h"
#include "PlanFile.h"
#include "SystemError.h"

namespace {

constexpr std::string_view Program = "sitomer-planner";

// As GNU programs give it: the program, its package and version, the copyright and licence.
constexpr std::string_view VersionText =
    "sitomer-planner (Sitomer) " SITOMER_VERSION "\n"
    "Copyright (C) 2026 Sitomer developers\n"
    "Licence MIT <https://opensource.org/license/mit>.\n"
    "Toto je svobodný software: smíte ho měnit a šířit.\n"
    "Není na něj ŽÁDNÁ ZÁRUKA v rozsahu, jaký dovoluje zákon.\n";

constexpr std::string_view UsageText = "Použití: sitomer-planner [PLÁN]\n"
                                       "         sitomer-planner --export csv|list|json PLÁN\n";

constexpr std::string_view HelpText =
    "\n"
    "Plánuje adresní prostor IPv4 i IPv6 jako strom sítí: dělí sítě na podsítě,\n"
    "spojuje je, umisťuje podsítě pro daný počet hostitelů a uchovává u sítí\n"
    "poznámky a barvy. Bez voleb otevře okno plánovače, s PLÁNEM i daný soubor plánu.\n"
    "\n"
    "  --export csv|list|json PLÁN\n"
    "               vypíše PLÁN na standardní výstup bez okna: csv pro tabulkový\n"
    "               procesor (UTF-8, středníky), list jako seznam pro sitomer-cli\n"
    "               (síť na řádek, poznámka za #), json jako soubor plánu; PLÁN -\n"
    "               je standardní vstup\n"
    "  --help       vypíše tuto nápovědu a skončí\n"
    "  --version    vypíše verzi a skončí\n"
    "\n"
    "Návratový kód: 0 hotovo, 1 plán nelze číst (zpráva říká, kde je chyba),\n"
    "2 chybné volby.\n";

// Qt's own options, which the window's application reads (a desktop session restarts a program
// with -session ID): left for it, with their values. Written "-name VALUE" or "-name=VALUE".
constexpr std::string_view QtOptionsWithValue[] = {"-platform",      "-platformpluginpath",
                                                   "-platformtheme", "-plugin",
                                                   "-qmljsdebugger", "-qwindowgeometry",
                                                   "-qwindowicon",   "-qwindowtitle",
                                                   "-session",       "-style",
                                                   "-stylesheet",    "-display",
                                                   "-geometry",      "-title",
                                                   "-name"};
constexpr std::string_view QtFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

// How many arguments from arg on are Qt's option (1 or 2); 0 when arg is none of them.
std::size_t QtOptionLength(std::string_view arg) noexcept {
    for (const std::string_view flag : QtFlags)
        if (arg == flag)
            return 1;
    for (const std::string_view option : QtOptionsWithValue) {
        if (arg == option)
            return 2;
        if (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=')
            return 1;
    }
    return 0;
}

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(std::FILE* err, std::string_view reason, std::string_view argument = {}) {
    std::string text(Program);
    text += ": ";
    text += reason;
    if (!argument.empty()) {
        text += " „";
        text += argument;
        text += "“";
    }
    text += ".\n";
    text += UsageText;
    Write(err, text);
    return 2;
}

int Export(TPlanExport form, const std::string& path, std::FILE* out, std::FILE* err) {
    const auto refuse = [err](std::string_view message) {
        std::string text(Program);
        text += ": ";
        text += message;
        text += '\n';
        Write(err, text);
        return 1;
    };
    try {
        const TPlanRead read = ReadPlanFile(path);
        if (!read.Plan)
            return refuse(read.Message);
        std::string text;
        WritePlanExport(*read.Plan, form, text);
        Write(out, text);
        if (std::fflush(out) != 0 || std::ferror(out))
            return refuse(std::string("Výstup nelze zapsat: ") + SystemErrorText(errno) + ".");
        return 0;
    } catch (const std::bad_alloc&) {
        return refuse(path + ": Na plán není dost paměti.");
    }
}

} // namespace

std::optional<int> RunPlannerCommandLine(std::span<char*> args, std::FILE* out, std::FILE* err,
                                         std::string& plan) {
    plan.clear();
    bool options = true;
    bool havePlan = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            Write(out, UsageText);
            Write(out, HelpText);
            return 0;
        } else if (options && arg == "--version") {
            Write(out, VersionText);
            return 0;
        } else if (options && (arg == "--export" || arg.starts_with("--export="))) {
            std::string_view name;
            std::size_t next = i + 1;
            if (arg == "--export") {
                if (next >= args.size())
                    return UsageError(err, "Volbě --export chybí tvar: csv, list nebo json");
                name = args[next++];
            } else {
                name = arg.substr(std::string_view("--export=").size());
            }
            const std::optional<TPlanExport> form = PlanExportOfName(name);
            if (!form)
                return UsageError(err, "Neznámý tvar exportu (má být csv, list nebo json)", name);
            if (next < args.size() && std::string_view(args[next]) == "--")
                ++next;
            if (next >= args.size())
                return UsageError(err, "Volbě --export chybí PLÁN");
            if (next + 1 < args.size())
                return UsageError(err, "Nadbytečný argument", args[next + 1]);
            if (havePlan)
                return UsageError(err, "S volbou --export je jen jeden PLÁN, nadbytečný je", plan);
            return Export(*form, args[next], out, err);
        } else if (const std::size_t qt = options ? QtOptionLength(arg) : 0) {
            if (i + qt > args.size())
                return UsageError(err, "Volbě chybí hodnota", arg);
            i += qt - 1;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return UsageError(err, "Neznámá volba", arg);
        } else if (havePlan) {
            return UsageError(err, "Okno otevře jen jeden PLÁN, nadbytečný je", arg);
        } else {
            plan = arg;
            havePlan = true;
        }
    }
    return std::nullopt;
}
