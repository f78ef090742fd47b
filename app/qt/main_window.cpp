#include "main_window.h"

#include "app/qt/accessibility.h"
#include "app/qt/assets_folder.h"
#include "app/qt/pictures.h"
#include "app/qt/qt_text.h"
#include "app/qt/set1.h"
#include "app/widget_table.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>

namespace
{

QRect to_qrect(rect place)
{
    return {place.x, place.y, place.width, place.height};
}

QSize to_qsize(extent size)
{
    return {size.width, size.height};
}

const QColor background = QColor::fromRgb(background_colour);
const QSize fixed_window_size = to_qsize(window_size);

struct picture_source {
    QString father_path;
    qreal device_pixel_ratio;

    QPixmap load(std::string_view file_name) const
    {
        return load_picture(relative_to_assets(father_path, to_qstring(file_name)),
                            device_pixel_ratio);
    }
};

void paint_background(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *canvas_picture(QWidget *canvas, const canvas_picture_row &row,
                       const picture_source &pictures)
{
    const QPixmap picture = pictures.load(row.picture);
    auto *label = new QLabel(canvas);
    label->setObjectName(to_qstring(row.name));
    label->setPixmap(picture);
    const QSize size = picture.deviceIndependentSize().toSize();
    const whole_point top_left = picture_top_left(row.centre, {size.width(), size.height()});
    label->setGeometry(QRect(QPoint(top_left.x, top_left.y), size));
    return label;
}

QPushButton *image_button(QWidget *window, const image_button_row &row,
                          const picture_source &pictures)
{
    const QPixmap picture = pictures.load(row.picture);
    const QRect place = to_qrect(row.place);
    auto *button = new QPushButton(window);
    button->setObjectName(to_qstring(row.name));
    button->setGeometry(place);
    // Tab reaches a button and Space presses it; a click leaves the focus in the entry it was in.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFlat(true);
    if (picture.isNull()) {
        // Without its picture the button still shows where it is and still works.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: 1px solid %2; padding: 0; "
                           "outline: none; }")
                .arg(QColor::fromRgb(missing_picture_fill).name(),
                     QColor::fromRgb(missing_picture_border).name()));
        return button;
    }
    // No focus frame: a button that has the focus looks just like the others.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; outline: none; }"));
    button->setIcon(QIcon(picture));
    button->setIconSize(place.size());
    return button;
}

QLineEdit *text_entry(QWidget *window, const text_entry_row &row)
{
    auto *entry = new QLineEdit(window);
    entry->setObjectName(to_qstring(row.name));
    entry->setGeometry(to_qrect(row.place));
    entry->setFrame(false);
    entry->setStyleSheet(QStringLiteral("QLineEdit { border: 0; background: %1; color: %2; }")
                             .arg(background.name(), QColor::fromRgb(entry_text_colour).name()));
    // That background covers the whole entry, so the pictures beneath it need no repainting each
    // time its text or its cursor changes.
    entry->setAttribute(Qt::WA_OpaquePaintEvent);
    return entry;
}

} // namespace

main_window build_main_window(const QString &father_path, QSize screen,
                              const QString &settings_path)
{
    namespace table = widget_table;
    main_window ui;
    ui.window = new QWidget;
    ui.window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ui.window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    ui.window->resize(fixed_window_size);
    const whole_point offsets = window_offsets({screen.width(), screen.height()});
    ui.window->move(offsets.x, offsets.y);
    paint_background(ui.window);
    ui.window->setWindowTitle(QString());

    const picture_source pictures{father_path, qApp->devicePixelRatio()};
    QWidget *window = ui.window;

    ui.canvas = new QWidget(window);
    ui.canvas->setObjectName(QStringLiteral("canvas"));
    ui.canvas->setGeometry(QRect(QPoint(0, 0), fixed_window_size));
    paint_background(ui.canvas);

    ui.image_1 = canvas_picture(ui.canvas, table::image_1, pictures);
    ui.button_1 = image_button(window, table::button_1, pictures);
    ui.entry_bg_1 = canvas_picture(ui.canvas, table::entry_bg_1, pictures);
    ui.entry_1 = text_entry(window, table::entry_1);
    ui.entry_bg_2 = canvas_picture(ui.canvas, table::entry_bg_2, pictures);
    ui.entry_2 = text_entry(window, table::entry_2);
    ui.image_2 = canvas_picture(ui.canvas, table::image_2, pictures);
    ui.image_3 = canvas_picture(ui.canvas, table::image_3, pictures);
    ui.button_2 = image_button(window, table::button_2, pictures);
    ui.button_3 = image_button(window, table::button_3, pictures);
    ui.button_4 = image_button(window, table::button_4, pictures);
    ui.entry_bg_3 = canvas_picture(ui.canvas, table::entry_bg_3, pictures);
    ui.entry_3 = text_entry(window, table::entry_3);

    QLineEdit *entry_1 = ui.entry_1;
    QLineEdit *entry_2 = ui.entry_2;
    QLineEdit *entry_3 = ui.entry_3;
    QObject::connect(ui.button_1, &QPushButton::clicked, window,
                     [=] { set1(entry_1, entry_2, entry_3, settings_path); });
    QObject::connect(ui.button_3, &QPushButton::clicked, window, [=] { zuixiaohua(window); });
    QObject::connect(ui.button_4, &QPushButton::clicked, window, [=] { guanbi(window); });

    name_for_assistive_technology(ui);
    set_keyboard_order(ui);
    return ui;
}

void set_window_icon(QWidget *window, const QString &father_path)
{
    window->setWindowIcon(load_icon(relative_to_assets(father_path, to_qstring(window_icon))));
}

void set_window_style(QWidget *window)
{
    // A tool window on Linux and macOS has no task-bar or dock entry, and once minimised could
    // never be brought back, so the window keeps an ordinary caption without a maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(fixed_window_size);
}

void zuixiaohua(QWidget *window)
{
    window->showMinimized();
}

void guanbi(QWidget *window)
{
    // The window deletes itself on close, and with it every widget.
    window->close();
}
