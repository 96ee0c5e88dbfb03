#include "SystemError.h"

#include <cerrno>
#include <string_view>

#include <fmt/compile.h>
#include <fmt/format.h>

namespace {

struct TSystemReason {
    int Error;
    std::string_view Text;
};

// The failures opening, reading and writing files and pipes can meet.
constexpr TSystemReason Reasons[] = {
    {ENOENT, "soubor nebo adresář neexistuje"},
    {EACCES, "přístup odepřen"},
    {EPERM, "operace není povolena"},
    {EISDIR, "je to adresář"},
    {ENOTDIR, "součást cesty není adresář"},
    {ELOOP, "příliš mnoho úrovní symbolických odkazů"},
    {ENAMETOOLONG, "jméno souboru je příliš dlouhé"},
    {EMFILE, "proces má otevřeno příliš mnoho souborů"},
    {ENFILE, "systém má otevřeno příliš mnoho souborů"},
    {ENOSPC, "na zařízení nezbývá místo"},
    {EDQUOT, "překročena kvóta disku"},
    {EFBIG, "soubor je příliš velký"},
    {EROFS, "systém souborů je jen pro čtení"},
    {EIO, "chyba vstupu nebo výstupu"},
    {EPIPE, "roura je uzavřena"},
    {EBADF, "neplatný popisovač souboru"},
    {EINVAL, "neplatný argument"},
    {ENOMEM, "nedostatek paměti"},
    {ENXIO, "zařízení nebo adresa neexistuje"},
    {ENODEV, "zařízení neexistuje"},
    {EAGAIN, "prostředek je dočasně nedostupný"},
    {ETXTBSY, "soubor je právě používán"},
    {EOVERFLOW, "hodnota je pro datový typ příliš velká"},
    {ECONNRESET, "spojení bylo přerušeno protistranou"},
};

} // namespace

std::string SystemErrorText(int error) {
    for (const TSystemReason& reason : Reasons) {
        if (reason.Error == error)
            return std::string(reason.Text);
    }
    return fmt::format(FMT_COMPILE("systémová chyba č. {}"), error);
}
