#include "qt_status_line.h"

#include "app/linux/program_change.h"
#include "app/qt_text/qt_text.h"
#include "app/work_queue.h"
#include "countdown/line_selection.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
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
void unannounced(const std::function<void()> &change)
{
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler(drop_accessibility_update);
    change();
    QAccessible::installUpdateHandler(previous);
}

line_selection selection_in(const QLineEdit *line)
{
    const auto cursor = std::size_t(line->cursorPosition());
    if (!line->hasSelectedText())
        return {cursor, cursor};
    const auto start = std::size_t(line->selectionStart());
    const auto end = std::size_t(line->selectionEnd());
    return {cursor == start ? end : start, cursor};
}

void select_in(QLineEdit *line, line_selection selection)
{
    if (selection.anchor == selection.cursor)
        line->setCursorPosition(int(selection.cursor));
    else
        line->setSelection(int(selection.anchor), int(selection.cursor) - int(selection.anchor));
}

// What has changed the line's text other than the program itself, and whether an input method's
// composition is open in it now.
struct outside_changes {
    std::optional<std::chrono::steady_clock::time_point> last_change;
    bool composing = false;
};

// Follows the line's changes: textChanged comes for every change to its text, whether typed,
// pasted, undone or set through the accessibility interface (which calls setText, as the program
// does, so the program marks its own); an input method's pre-edit is no part of the text and
// comes only as input method events.
class line_change_watch : public QObject
{
  public:
    line_change_watch(QLineEdit *line, std::shared_ptr<outside_changes> changes)
        : QObject(line), changes(std::move(changes))
    {
        const auto on_text_changed = [this, line] {
            if (!program_is_changing(line))
                note_change();
        };
        connect(line, &QLineEdit::textChanged, this, on_text_changed);
        line->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            const auto *input = static_cast<const QInputMethodEvent *>(event);
            const bool was_composing = changes->composing;
            changes->composing = !input->preeditString().isEmpty();
            if (changes->composing || was_composing || !input->commitString().isEmpty())
                note_change();
        } else if (event->type() == QEvent::FocusOut && changes->composing) {
            // The input method ends a composition when the line loses the focus, whether or not
            // it says so.
            changes->composing = false;
            note_change();
        }
        return false;
    }

  private:
    void note_change() { changes->last_change = std::chrono::steady_clock::now(); }

    std::shared_ptr<outside_changes> changes;
};

} // namespace

void rewrite_status_line(QLineEdit *status_line, const std::u16string &text)
{
    const bool in_use = status_line->window()->focusWidget() == status_line;
    const std::u16string old_text = to_u16string(status_line->text());
    const line_selection before = selection_in(status_line);
    const auto rewrite = [&] {
        status_line->setText(to_qstring(text));
        if (in_use)
            select_in(status_line, selection_after_rewrite(old_text, text, before));
    };
    const auto unannounced_rewrite = [&] { unannounced(rewrite); };
    change_as_program(status_line, unannounced_rewrite);
}

status_line_host qt_status_line_host(QLineEdit *status_line)
{
    const QPointer<QLineEdit> line(status_line);
    status_line_host host;
    // The queue is made here, on the GUI thread, and lives as long as the line: turns still
    // waiting in it when the line goes are dropped with it. Held by the host instead, it would
    // hold the turns, the turns the ticker's state and the state the host, for good.
    const auto queue = std::make_shared<work_queue>();
    QObject::connect(status_line, &QObject::destroyed, [queue] {});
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
            rewrite_status_line(line, text);
    };
    host.when_line_gone = [status_line](std::function<void()> line_gone) {
        QObject::connect(status_line, &QObject::destroyed, std::move(line_gone));
    };
    // An open composition is a change going on: the count waits until it has ended, and the line
    // is not rewritten under it, which would wipe it.
    const auto changes = std::make_shared<outside_changes>();
    new line_change_watch(status_line, changes);
    host.last_changed_by_user =
        [changes]() -> std::optional<std::chrono::steady_clock::time_point> {
        if (changes->composing)
            return std::chrono::steady_clock::now();
        return changes->last_change;
    };
    return host;
}
