#include "shutdown_command.h"

std::u16string shutdown_command()
{
    // systemctl powers off for the user of the active desktop session without root; shutdown is
    // the fallback for systems without systemd.
    return u"systemctl poweroff || shutdown -h now";
}
