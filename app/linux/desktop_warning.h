#pragma once

#include "app/linux/bring_forward.h"
#include "app/linux/program_change.h"
#include "countdown/postponement.h"
#include "countdown/ticker.h"

#include <QByteArray>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QIcon;

// What the warning's buttons do in the window, on the GUI thread.
struct warning_answers {
    // Stops the count as the user does by clearing the status line.
    std::function<void()> cancel_count;
    // Puts the count off by postponement_seconds; false where the line holds no running count.
    std::function<bool()> postpone_count;
    // Brings the window forward, with the activation token of the click when the desktop sent one.
    std::function<void(const QByteArray &activation_token)> bring_window_forward;
};

// host is the ticker's view of the same status line, through which 推迟10分钟 rewrites it as a
// turn does.
inline warning_answers answers_in_window(QWidget *window, QLineEdit *status_line,
                                         const status_line_host &host)
{
    const QPointer<QWidget> shown(window);
    const QPointer<QLineEdit> line(status_line);
    return {[line] {
                if (!line)
                    return;
                const auto clear = [&line] { line->clear(); };
                change_as_program(line, clear);
            },
            [host] { return postpone_count(host); },
            [shown](const QByteArray &activation_token) {
                if (shown)
                    bring_forward(shown, activation_token);
            }};
}

// The warning before the shutdown as a desktop notification: "即将关机" with the status line's
// text and the clock time of the shutdown (as it is when the warning shows), the program's name
// and icon, and the buttons 取消关机, 推迟10分钟 and 显示 where the desktop offers buttons; a
// click on the notification itself shows the window. 推迟10分钟 puts the count off and takes the
// warning away, and the count warns again in its new last minute. It is critical, so that it stays
// until dismissed and shows in Do Not Disturb and over full-screen windows. Made, used and
// destroyed on the GUI thread; nothing it does waits for the desktop, and where no desktop shows
// it the count goes on all the same.
class desktop_warning
{
  public:
    // icon gives the program's icon, sent as the notification's picture where no installed icon
    // theme holds it under the desktop entry's name. It is asked for, and everything else made,
    // when the first warning shows, so that a start prepares nothing for a warning it may never
    // give. now is the time the clock time of the shutdown is counted from.
    desktop_warning(std::function<QIcon()> icon, warning_answers answers,
                    std::function<std::chrono::system_clock::time_point()> now =
                        std::chrono::system_clock::now);
    ~desktop_warning(); // withdraws the warning that shows
    desktop_warning(const desktop_warning &) = delete;
    desktop_warning &operator=(const desktop_warning &) = delete;

    // Shows a new warning in place of the one that shows.
    void show(const std::u16string &text);
    void withdraw();

  private:
    struct notifications; // each system's own

    std::function<QIcon()> icon;
    warning_answers answers;
    std::function<std::chrono::system_clock::time_point()> now;
    std::unique_ptr<notifications> shown; // made by the first show
};

// Has the warning follow the ticker's count; it must outlive the ticker made with this host.
inline void warn_before_shutdown(status_line_host &host, desktop_warning &warning)
{
    host.show_warning = [&warning](const std::u16string &text) { warning.show(text); };
    host.withdraw_warning = [&warning] { warning.withdraw(); };
}
