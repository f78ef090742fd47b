#include "shutdown_command.h"

std::u16string shutdown_command()
{
    // Asks the system to shut down as the logged-in user would, without administrator rights.
    return u"osascript -e 'tell application \"System Events\" to shut down'";
}
