// The child that test_save_kill kills at random moments: it saves the settings file over and over,
// each time with the next duration, and says "saving" once its first save is done.
//   save_loop PATH FIRST-SECONDS
#include "settings/settings_store.h"
#include "text/text_encoding.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: save_loop PATH FIRST-SECONDS\n", stderr);
        return 2;
    }
    const std::u16string path = decode_utf8_replacing(argv[1]);
    long long seconds = std::strtoll(argv[2], nullptr, 10);
    if (!save_settings(path, seconds))
        return 1;
    std::puts("saving");
    std::fflush(stdout);
    for (;;) {
        if (!save_settings(path, ++seconds))
            return 1;
    }
}
