#include "session_lock.h"

#include "app/one_per_session.h"
#include "app/win32/control_ids.h"
#include "app/win32/window_messages.h"
#include "text/diagnostic_line.h"
#include "text/wide_text.h"

#include <string>

namespace
{

constexpr wchar_t mutex_name[] = L"Local\\shutdown-timer";

void say(const std::wstring &line)
{
    write_diagnostic_line(u"shutdown-timer: " + from_wide(line));
}

lock_attempt try_lock(session_mutex &mutex)
{
    if (!mutex) {
        mutex.reset(CreateMutexW(nullptr, TRUE, mutex_name));
        if (!mutex) {
            say(L"cannot tell whether another copy runs (CreateMutexW: error " +
                std::to_wstring(GetLastError()) + L"); starting anyway");
            return lock_attempt::failed;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return lock_attempt::taken;
    }
    switch (WaitForSingleObject(mutex.get(), 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: // the copy that owned it has ended
        return lock_attempt::taken;
    case WAIT_TIMEOUT:
        return lock_attempt::held_elsewhere;
    default:
        say(L"cannot tell whether another copy runs (WaitForSingleObject: error " +
            std::to_wstring(GetLastError()) + L"); starting anyway");
        return lock_attempt::failed;
    }
}

bool ask_running_copy()
{
    const HWND window = FindWindowW(main_window_class, nullptr);
    if (!window)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Windows moves the focus only for the program in front, which this start is, having just been
    // started by the user, or for one it allows.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, bring_forward_message, 0, 0,
                               SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                               UINT(longest_wait_for_answer.count()), &answer) != 0 &&
           answer == brought_forward_answer;
}

} // namespace

session_lock lock_session_or_hand_over()
{
    session_lock lock;
    const start_outcome outcome = check_session({
        [&] { return try_lock(lock.mutex); },
        ask_running_copy,
        pause_until(std::chrono::steady_clock::now() + longest_wait_for_running_copy),
    });
    switch (outcome) {
    case start_outcome::only_copy:
        return lock;
    case start_outcome::handed_over:
        return {true, nullptr};
    case start_outcome::no_answer:
        say(L"the copy already running did not answer within " +
            std::to_wstring(longest_wait_for_running_copy.count()) + L" s; starting another");
        return {};
    case start_outcome::check_failed:
        return {};
    }
    return {};
}
