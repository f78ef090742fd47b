#include "after_first_frame.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace
{

constexpr std::chrono::seconds longest_wait_for_frame{1};

// Qt paints a widget window while it handles the window's first expose and hands the frame to the
// window system there, so work queued from that event runs once the frame is out.
class first_expose_watch : public QObject
{
  public:
    first_expose_watch(QWidget *window, std::function<void()> work)
        : QObject(window), work(std::move(work))
    {
        if (QWindow *shown = window->windowHandle())
            shown->installEventFilter(this);
        QTimer::singleShot(longest_wait_for_frame, this, [this] { run(); });
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            const auto run_once_drawn = [this] { run(); };
            QMetaObject::invokeMethod(this, run_once_drawn, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void run()
    {
        if (!work)
            return;
        const std::function<void()> once = std::move(work);
        work = nullptr;
        deleteLater();
        once();
    }

    std::function<void()> work;
};

} // namespace

void after_first_frame(QWidget *window, std::function<void()> work)
{
    new first_expose_watch(window, std::move(work));
}
