#include "session_lock.h"

#include "app/one_per_session.h"
#include "app/win32/control_ids.h"
#include "app/win32/window_messages.h"
#include "text/diagnostic_line.h"
#include "text/wide_text.h"
#include "text/windows_error.h"

#include <string>

namespace
{

constexpr wchar_t mutex_name[] = L"Local\\shutdown-timer";

void say(const std::wstring &line)
{
    write_diagnostic_line(from_wide(line));
}

// The call that failed, with the system's words for why.
lock_attempt could_not_tell(const wchar_t *call)
{
    const DWORD error = GetLastError();
    say(L"cannot tell whether another copy runs (" + std::wstring(call) + L": " +
        windows_error_text(error) + L"); starting anyway");
    return lock_attempt::failed;
}

lock_attempt try_lock(session_mutex &mutex)
{
    if (!mutex) {
        mutex.reset(CreateMutexW(nullptr, TRUE, mutex_name));
        if (!mutex) {
            return could_not_tell(L"CreateMutexW");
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
        return could_not_tell(L"WaitForSingleObject");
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
    // A delivered message is not enough: the answer must match too, since a window that leaves the
    // message to DefWindowProcW answers 0.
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
    const start_after_check next = after_check(outcome);
    if (!next.holds_lock)
        return {next.ends, nullptr};
    return lock;
}
