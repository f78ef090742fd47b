#include "qt_status_line.h"

#include "app/qt/qt_text.h"
#include "countdown/work_queue.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

#include <memory>

status_line_host qt_status_line_host(QLineEdit *entry_3)
{
    const QPointer<QLineEdit> line(entry_3);
    status_line_host host;
    const auto queue = std::make_shared<work_queue>();
    host.run_on_gui_thread = [queue](std::function<void()> work) {
        queue->push(std::move(work));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [queue] { queue->run_waiting(); }, Qt::QueuedConnection);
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
            line->setText(to_qstring(text));
    };
    host.when_line_gone = [entry_3](std::function<void()> line_gone) {
        QObject::connect(entry_3, &QObject::destroyed, std::move(line_gone));
    };
    return host;
}
