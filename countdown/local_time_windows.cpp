#include "local_time.h"

// localtime_s, since std::localtime shares one result with the rest of the thread.
std::optional<std::tm> local_time(std::time_t at)
{
    std::tm local = {};
    if (localtime_s(&local, &at) != 0)
        return std::nullopt;
    return local;
}
