// The system's reasons for a failed call, in Czech words: the command line speaks Czech in
// every locale, so no text of the C library's (strerror) stands inside its sentences.
#pragma once

#include <string>

/// The reason for the errno value error, in Czech ("soubor nebo adresář neexistuje"); a value
/// the table does not know is named by its number ("systémová chyba č. 42").
std::string SystemErrorText(int error);
