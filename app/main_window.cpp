/*
 * Lays out the window from fixed coordinates and connects three of its buttons. Pictures become
 * labels on a canvas widget, while buttons and entries are children of the window itself and lie
 * above them. build_main_window returns plain pointers; Qt's parent tree owns the widgets, and
 * closing the window deletes them and ends the application. set_window_style sets the caption and
 * the fixed size separately.
 */
#include "main_window.h"

#include "app/assets_folder.h"
#include "app/pictures.h"
#include "app/window_geometry.h"
#include "countdown/set1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

const QColor background(0xFF, 0xFF, 0xFF);

struct picture_source {
    QString father_path;
    qreal device_pixel_ratio;

    QPixmap load(const char *file_name) const
    {
        return load_picture(relative_to_assets(father_path, QString::fromLatin1(file_name)),
                            device_pixel_ratio);
    }
};

void paint_background(QWidget *widget)
{
    // The palette is changed as a copy, so the widget keeps its other colours; a child widget
    // paints this one only with the automatic fill on.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *canvas_picture(QWidget *canvas, const char *name, const QPixmap &picture, QPointF centre)
{
    auto *label = new QLabel(canvas);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture);
    // Labels are placed in logical pixels: a picture of 242 by 66 pixels with a ratio of 2 takes
    // 121 by 33. A null picture gives an empty size, so its label shows nothing.
    const QSize size = picture.deviceIndependentSize().toSize();
    label->setGeometry(QRect(picture_top_left(centre, size), size));
    return label;
}

QPushButton *image_button(QWidget *window, const char *name, const QPixmap &picture, QRect place)
{
    auto *button = new QPushButton(window);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    if (picture.isNull()) {
        // Without its picture the button still shows where it is and still works.
        button->setStyleSheet(QStringLiteral("QPushButton { background: #E4E7EC; border: 1px solid "
                                             "#9AA1AC; padding: 0; }"));
        return button;
    }
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    button->setIcon(QIcon(picture));
    // The style's default icon size is small and would shrink a 121 by 33 picture.
    button->setIconSize(place.size());
    return button;
}

QLineEdit *text_entry(QWidget *window, const char *name, QRect place)
{
    auto *entry = new QLineEdit(window);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setGeometry(place);
    entry->setFrame(false);
    entry->setStyleSheet(
        QStringLiteral("QLineEdit { border: 0; background: #FFFFFF; color: #000716; }"));
    // That background covers the whole entry, so the pictures beneath it need no repainting each
    // time its text or its cursor changes.
    entry->setAttribute(Qt::WA_OpaquePaintEvent);
    return entry;
}

} // namespace

// A QApplication must exist before this runs. The window comes back hidden, and settings_path is
// only kept for the click that calls set1.
main_window build_main_window(const QString &father_path, QSize screen, const QString &settings_path)
{
    main_window ui;
    ui.window = new QWidget;
    // Without this a close would only hide the window, and destroyed would not be emitted to quit
    // the program.
    ui.window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ui.window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    ui.window->resize(window_size);
    ui.window->move(window_offsets(screen));
    ui.window->setWindowIcon(load_icon(relative_to_assets(father_path, QStringLiteral("guanji.ico"))));
    paint_background(ui.window);
    ui.window->setWindowTitle(QString());

    // The window is not on a screen yet, so this takes the highest ratio of all the screens.
    const picture_source pictures{father_path, qApp->devicePixelRatio()};
    QWidget *window = ui.window;

    // Made before the buttons and entries, since later siblings stack on top; made after them, its
    // filled background would hide them.
    ui.canvas = new QWidget(window);
    ui.canvas->setObjectName(QStringLiteral("canvas"));
    ui.canvas->setGeometry(QRect(QPoint(0, 0), window_size));
    paint_background(ui.canvas);

    ui.image_1 = canvas_picture(ui.canvas, "image_1", pictures.load("image_1.png"), {200, 14});
    ui.button_1 = image_button(window, "button_1", pictures.load("button_1.png"), {140, 125, 121, 33});
    // Pictures go by their centre, entries by their top left corner: the entry at x 69, 57 wide,
    // has its middle at 69 + 28.5 = 97.5, the centre given here.
    ui.entry_bg_1 = canvas_picture(ui.canvas, "entry_bg_1", pictures.load("entry_1.png"), {97.5, 85});
    ui.entry_1 = text_entry(window, "entry_1", {69, 67, 57, 34});
    ui.entry_bg_2 = canvas_picture(ui.canvas, "entry_bg_2", pictures.load("entry_2.png"), {247.5, 85});
    ui.entry_2 = text_entry(window, "entry_2", {219, 67, 57, 34});
    ui.image_2 = canvas_picture(ui.canvas, "image_2", pictures.load("image_2.png"), {174, 85});
    ui.image_3 = canvas_picture(ui.canvas, "image_3", pictures.load("image_3.png"), {324, 85});
    ui.button_2 = image_button(window, "button_2", pictures.load("button_2.png"), {49, 8, 12, 12});
    ui.button_3 = image_button(window, "button_3", pictures.load("button_3.png"), {29, 8, 12, 12});
    ui.button_4 = image_button(window, "button_4", pictures.load("button_4.png"), {9, 8, 12, 12});
    ui.entry_bg_3 = canvas_picture(ui.canvas, "entry_bg_3", pictures.load("entry_3.png"), {200, 199});
    ui.entry_3 = text_entry(window, "entry_3", {6, 180, 388, 36});

    // The handlers copy these pointers and the path, because ui is a local that is gone when a
    // click comes.
    QLineEdit *entry_1 = ui.entry_1;
    QLineEdit *entry_2 = ui.entry_2;
    QLineEdit *entry_3 = ui.entry_3;
    QObject::connect(ui.button_1, &QPushButton::clicked, window, [=] {
        set1(entry_1, entry_2, entry_3, settings_path);
    });
    QObject::connect(ui.button_3, &QPushButton::clicked, window, [=] { zuixiaohua(window); });
    QObject::connect(ui.button_4, &QPushButton::clicked, window, [=] { guanbi(window); });
    return ui;
}

// Call this before the window is shown: setWindowFlags replaces all earlier flags and hides a
// window that is already visible.
void set_window_style(QWidget *window)
{
#ifdef Q_OS_WIN
    // A narrow caption and no task-bar button; minimised, it waits above the task bar.
    window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
#else
    // Elsewhere a tool window has no task-bar or dock entry, and once minimised could never be
    // brought back, so the window keeps an ordinary caption without a maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
#endif
    window->setFixedSize(window_size);
}

void zuixiaohua(QWidget *window)
{
    window->showMinimized();
}

// The deletion waits for the event loop, so the button whose click led here outlives its own
// handler.
void guanbi(QWidget *window)
{
    // The window deletes itself on close, and with it every widget.
    window->close();
}
