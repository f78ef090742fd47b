#include "display_platform.h"

// A program started in a macOS session always has its window server.
bool choose_display_platform()
{
    return true;
}
