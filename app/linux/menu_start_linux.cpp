/*
 * Looks for the option, then takes a folder from the environment or the account database and
 * changes into it; an empty string carries a failed lookup through to the message.
 */
#include "menu_start.h"

#include "text/diagnostic_line.h"
#include "text/text_encoding.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace
{

bool asked_for_home(int argc, char *argv[])
{
    // Starts at 1 to skip the program's own name; only an exact match counts.
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--in-home") == 0)
            return true;
    return false;
}

// $HOME as a login sets it; the account's own when it is not set or not an absolute path.
std::string home_folder()
{
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // The record is in static storage, so the return below copies its path.
    const passwd *account = ::getpwuid(::geteuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

} // namespace

void enter_home_folder_if_asked(int argc, char *argv[])
{
    if (!asked_for_home(argc, argv))
        return;
    const std::string home = home_folder();
    if (!home.empty() && ::chdir(home.c_str()) == 0)
        return;
    // Read errno here, before the calls below can overwrite chdir's error.
    const char *reason = home.empty() ? "the user has no home folder" : std::strerror(errno);
    write_diagnostic_line(u"cannot start in the home folder " + decode_utf8_replacing(home) +
                          u" (" + decode_utf8_replacing(reason) +
                          u"); the settings file stays in the working folder");
}
