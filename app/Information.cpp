#include "Information.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Version.h"

namespace {

constexpr std::string_view HelpText =
    "Použití: sitomer [VOLBY QT]\n"
    "         sitomer --help | --version\n"
    "\n"
    "Otevře okno programu Sitomer, které přesně spočítá podsíť IPv4: z adresy a masky\n"
    "(s tečkami, nebo délkou prefixu 1 až 30) síť, broadcast, první a poslední adresu\n"
    "hostitele a počet hostitelů, každou adresu i dvojkově. Program nečte žádné soubory\n"
    "ani nastavení a nic si mezi spuštěními nepamatuje.\n"
    "\n"
    "  -h, --help     vypíše tuto nápovědu a skončí\n"
    "  -V, --version  vypíše verzi a skončí\n"
    "\n"
    "Okno se otevře na displeji z proměnné DISPLAY nebo WAYLAND_DISPLAY; platformu Qt\n"
    "určí proměnná QT_QPA_PLATFORM nebo volba -platform. Když okno nelze otevřít, program\n"
    "to řekne jedním řádkem a skončí s kódem 1.\n"
    "Výpočty z příkazového řádku, i sítí IPv6 a seznamů adres: sitomer-cli --help.\n";

constexpr std::string_view VersionText =
    "sitomer (Sitomer) " SITOMER_VERSION_TEXT "\n" SITOMER_NOTICE;

int Write(std::string_view text) {
    // Flushed here: a full disk or a closed pipe must not look like success.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "sitomer: cannot write the output: %s\n", std::strerror(error));
    return 1;
}

} // namespace

std::optional<int> AnswerInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Write(HelpText);
        if (arg == "--version" || arg == "-V")
            return Write(VersionText);
    }
    return std::nullopt;
}
