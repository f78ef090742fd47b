#include "main_window.h"

#include "app/qt/accessibility.h"
#include "app/qt/assets_folder.h"
#include "app/qt/pictures.h"
#include "app/qt/settings_entries.h"
#include "app/qt_text/qt_text.h"
#include "app/widget_table.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include <cstddef>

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

void paint_background(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    // A child widget leaves its background unpainted unless this is on, so the palette colour
    // alone would not show on the canvas.
    widget->setAutoFillBackground(true);
}

QLabel *canvas_picture(QWidget *canvas, const part_row &row)
{
    auto *label = new QLabel(canvas);
    label->setObjectName(to_qstring(row.label));
    return label;
}

void show_picture(QLabel *label, const part_row &row, pictures_being_read &pictures)
{
    const QPixmap picture = pictures.picture(row.picture);
    label->setPixmap(picture);
    const QSize size = picture.deviceIndependentSize().toSize();
    const whole_point top_left = picture_top_left(row.centre, {size.width(), size.height()});
    label->setGeometry(QRect(QPoint(top_left.x, top_left.y), size));
}

QPushButton *image_button(QWidget *window, const part_row &row)
{
    auto *button = new QPushButton(window);
    button->setObjectName(to_qstring(row.label));
    button->setGeometry(to_qrect(row.place));
    // Tab reaches a button and Space presses it; a click leaves the focus in the entry it was in.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFlat(true);
    return button;
}

void show_picture(QPushButton *button, const part_row &row, pictures_being_read &pictures)
{
    const QPixmap picture = pictures.picture(row.picture);
    if (picture.isNull()) {
        // Without its picture the button still shows where it is and still works.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: 1px solid %2; padding: 0; "
                           "outline: none; }")
                .arg(QColor::fromRgb(missing_picture_fill).name(),
                     QColor::fromRgb(missing_picture_border).name()));
        return;
    }
    // No focus frame: a button that has the focus looks just like the others.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; outline: none; }"));
    button->setIcon(QIcon(picture));
    button->setIconSize(to_qrect(row.place).size());
}

QLineEdit *text_entry(QWidget *window, const part_row &row)
{
    auto *entry = new QLineEdit(window);
    entry->setObjectName(to_qstring(row.label));
    entry->setGeometry(to_qrect(row.place));
    entry->setFrame(false);
    entry->setStyleSheet(QStringLiteral("QLineEdit { border: 0; background: %1; color: %2; }")
                             .arg(background.name(), QColor::fromRgb(entry_text_colour).name()));
    // That background covers the whole entry, so the pictures beneath it need no repainting each
    // time its text or its cursor changes.
    entry->setAttribute(Qt::WA_OpaquePaintEvent);
    return entry;
}

// Makes a row's widget: a canvas picture on the canvas, a control on the window.
QWidget *make_part(const main_window &ui, const part_row &row)
{
    switch (row.kind) {
    case part_kind::canvas_picture:
        return canvas_picture(ui.canvas, row);
    case part_kind::image_button:
        return image_button(ui.window, row);
    case part_kind::text_entry:
        return text_entry(ui.window, row);
    }
    return nullptr;
}

void show_pictures(const main_window &ui, pictures_being_read &pictures)
{
    for (std::size_t index = 0; index < window_parts.size(); ++index) {
        const part_row &row = window_parts[index];
        if (row.kind == part_kind::canvas_picture)
            show_picture(static_cast<QLabel *>(ui.parts[index]), row, pictures);
        else if (row.kind == part_kind::image_button)
            show_picture(static_cast<QPushButton *>(ui.parts[index]), row, pictures);
    }
}

// What the buttons do; the one that does nothing has nothing bound.
void bind_buttons(const main_window &ui, const QString &settings_path)
{
    QWidget *window = ui.window;
    QLineEdit *hours_entry = ui.entry(window_part::hours_entry);
    QLineEdit *minutes_entry = ui.entry(window_part::minutes_entry);
    QLineEdit *status_line = ui.entry(window_part::status_line);
    const auto set = [=] {
        on_set_clicked(hours_entry, minutes_entry, status_line, settings_path);
    };
    const auto minimise = [=] { minimise_window(window); };
    const auto close = [=] { close_window(window); };
    QObject::connect(ui.button(window_part::set_button), &QPushButton::clicked, window, set);
    QObject::connect(ui.button(window_part::minimise_button), &QPushButton::clicked, window,
                     minimise);
    QObject::connect(ui.button(window_part::close_button), &QPushButton::clicked, window, close);
}

} // namespace

main_window build_main_window(const QString &program_assets, QSize screen,
                              const QString &settings_path)
{
    main_window ui;
    ui.window = new QWidget;
    ui.window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ui.window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    ui.window->resize(fixed_window_size);
    const whole_point offsets = window_offsets({screen.width(), screen.height()});
    ui.window->move(offsets.x, offsets.y);
    paint_background(ui.window);
    ui.window->setWindowTitle(QString());

    pictures_being_read pictures(program_assets, qApp->devicePixelRatio());

    ui.canvas = new QWidget(ui.window);
    ui.canvas->setObjectName(QStringLiteral("canvas"));
    ui.canvas->setGeometry(QRect(QPoint(0, 0), fixed_window_size));
    paint_background(ui.canvas);

    for (std::size_t index = 0; index < window_parts.size(); ++index)
        ui.parts[index] = make_part(ui, window_parts[index]);
    show_pictures(ui, pictures);
    bind_buttons(ui, settings_path);

    name_for_assistive_technology(ui);
    set_keyboard_order(ui);
    return ui;
}

void set_window_icon(QWidget *window, const QString &program_assets)
{
    window->setWindowIcon(load_icon(relative_to_assets(program_assets, to_qstring(window_icon))));
}

// Changing the flags of a visible window hides it, so a call after show would need another show.
void set_window_style(QWidget *window)
{
    // A tool window on Linux has no task-bar entry, and once minimised could never be brought
    // back, so the window keeps an ordinary caption without a maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The widgets sit at fixed places with no layout, so nothing would follow a resize.
    window->setFixedSize(fixed_window_size);
}

void minimise_window(QWidget *window)
{
    window->showMinimized();
}

void close_window(QWidget *window)
{
    // The window deletes itself on close, and with it every widget.
    window->close();
}
