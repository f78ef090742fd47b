#include "core_test.h"

#include "text/windows_error.h"

#include <windows.h>

// The diagnostic lines name a failure in the system's words, as the POSIX build does with
// strerror, not as a number that the reader has to look up.
TEST_CASE("a Windows error in the system's words, on one line")
{
    for (const DWORD error : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL}) {
        const std::wstring words = windows_error_text(error);
        INFO("error ", error);
        CHECK_FALSE(words.empty());
        CHECK(words.find(std::to_wstring(error)) == std::wstring::npos);
        CHECK(words.find_first_of(L"\r\n") == std::wstring::npos);
        CHECK(words.back() != L'.');
        CHECK(words.back() != L' ');
    }
}

TEST_CASE("a Windows error that the system has no words for is given by its number")
{
    CHECK(windows_error_text(0x7FFFFFFF) == L"error 2147483647");
}
