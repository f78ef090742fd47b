#include "decimal_text.h"

#include <algorithm>

std::u16string decimal_text(std::int64_t n)
{
    // Works on the magnitude as unsigned, which holds that of the smallest number too.
    std::uint64_t magnitude = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    std::u16string text;
    do {
        text += char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0)
        text += u'-';
    std::reverse(text.begin(), text.end());
    return text;
}
