// The floor that the program is measured against: a bare Qt Widgets window of the program's size
// with three line edits, one holding the program's idle text.
//   bare_window        ends once its first frame is painted, for start-up and memory
//   bare_window tick   instead rewrites the third line once a second with a falling count, as
//                      the program's status line is, for the cost of waiting

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace
{

class first_paint_window : public QWidget
{
  public:
    bool ends_after_first_paint = true;

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        // The painted frame goes to the window system before the event loop turns again.
        if (ends_after_first_paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

QLineEdit *add_line_edit(QWidget *window, QRect place, const QString &text)
{
    auto *line = new QLineEdit(text, window);
    line->setGeometry(place);
    return line;
}

void count_down_once_a_second(QLineEdit *line, QTimer *timer)
{
    QObject::connect(timer, &QTimer::timeout, line, [line, seconds = 100000]() mutable {
        line->setText(QString::number(--seconds) + QStringLiteral("秒后关机"));
    });
    timer->start(1000);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    first_paint_window window;
    window.resize(400, 225);
    // Where the program has its hours, minutes and status line.
    add_line_edit(&window, {69, 67, 57, 34}, {});
    add_line_edit(&window, {219, 67, 57, 34}, {});
    QLineEdit *status_line =
        add_line_edit(&window, {6, 180, 388, 36}, QStringLiteral("x秒后关机，by.Morvane"));

    QTimer ticks;
    if (argc > 1 && std::strcmp(argv[1], "tick") == 0) {
        window.ends_after_first_paint = false;
        count_down_once_a_second(status_line, &ticks);
    }
    window.show();
    return app.exec();
}
