/*
 * Supplies the Windows command: -s shuts down, -t 0 without delay.
 */
#include "shutdown_command.h"

std::u16string shutdown_command()
{
    return u"shutdown -s -t 0 ";
}
