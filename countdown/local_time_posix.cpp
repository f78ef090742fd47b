#include "local_time.h"

// localtime_r, since std::localtime shares one result with every thread of the process.
std::optional<std::tm> local_time(std::time_t at)
{
    std::tm local = {};
    if (!localtime_r(&at, &local))
        return std::nullopt;
    return local;
}
