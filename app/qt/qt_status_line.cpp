#include "qt_status_line.h"

#include "app/qt_text/qt_text.h"
#include "app/work_queue.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace
{

void drop_accessibility_update(QAccessibleEvent *) {}

// Screen readers speak a focused line's new text as it comes, so a count rewritten each second
// would be spoken each second. The ticker's rewrites are kept from them; the line's text can
// still be read whenever it is asked for, and what the user types or the set button writes is
// reported as usual.
void rewrite_unannounced(QLineEdit *line, const QString &text)
{
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler(drop_accessibility_update);
    line->setText(text);
    QAccessible::installUpdateHandler(previous);
}

} // namespace

status_line_host qt_status_line_host(QLineEdit *entry_3)
{
    const QPointer<QLineEdit> line(entry_3);
    status_line_host host;
    // The queue is made here, on the GUI thread, and lives as long as the line: turns still
    // waiting in it when the line goes are dropped with it. Held by the host instead, it would
    // hold the turns, the turns the ticker's state and the state the host, for good.
    const auto queue = std::make_shared<work_queue>();
    QObject::connect(entry_3, &QObject::destroyed, [queue] {});
    const std::weak_ptr<work_queue> line_queue = queue;
    host.run_on_gui_thread = [line_queue](std::function<void()> work) {
        const std::shared_ptr<work_queue> waiting = line_queue.lock();
        if (!waiting)
            return;
        waiting->push(std::move(work));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [line_queue] {
                if (const std::shared_ptr<work_queue> ready = line_queue.lock())
                    ready->run_waiting();
            },
            Qt::QueuedConnection);
    };
    // A closed window is deleted only once the event loop comes round to it; a turn queued in
    // between must already count it as gone, or it could still shut the machine down.
    host.read_line = [line]() -> std::optional<std::u16string> {
        if (!line || line->window()->isHidden())
            return std::nullopt;
        return to_u16string(line->text());
    };
    host.write_line = [line](const std::u16string &text) {
        if (line)
            rewrite_unannounced(line, to_qstring(text));
    };
    host.when_line_gone = [entry_3](std::function<void()> line_gone) {
        QObject::connect(entry_3, &QObject::destroyed, std::move(line_gone));
    };
    // textEdited comes for what the user types, pastes, cuts or undoes, and not for setText, by
    // which the ticker and the set button write the line.
    const auto changed_by_user =
        std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    QObject::connect(entry_3, &QLineEdit::textEdited,
                     [changed_by_user] { *changed_by_user = std::chrono::steady_clock::now(); });
    host.last_changed_by_user = [changed_by_user] { return *changed_by_user; };
    return host;
}
