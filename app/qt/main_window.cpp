#include "main_window.h"

#include "app/accessible_names.h"
#include "app/linux/qt_text.h"
#include "app/qt/accessibility.h"
#include "app/qt/assets_folder.h"
#include "app/qt/pictures.h"
#include "app/qt/settings_entries.h"
#include "app/widget_table.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstddef>
#include <future>
#include <string_view>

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

// Every picture on the window, in the order the window shows them.
constexpr const auto &picture_files = widget_table::pictures;

// The pictures, read on a thread of their own while the GUI thread makes the widgets: the first
// text entry sets up the fonts, which takes several times as long as reading all of them. Where no
// thread can be started they are read when first asked for.
class pictures_being_read
{
  public:
    pictures_being_read(const QString &program_assets, qreal device_pixel_ratio)
    {
        for (std::size_t file = 0; file < picture_files.size(); ++file)
            paths[file] = relative_to_assets(program_assets, to_qstring(picture_files[file]));
        reading = std::async(std::launch::async | std::launch::deferred,
                             [paths = paths, device_pixel_ratio] {
                                 std::array<QImage, picture_files.size()> read;
                                 for (std::size_t file = 0; file < paths.size(); ++file)
                                     read[file] = read_picture(paths[file], device_pixel_ratio);
                                 return read;
                             });
    }

    // Waits for the reading the first time.
    QPixmap picture(std::string_view file_name)
    {
        if (reading.valid())
            read = reading.get();
        const auto file =
            std::size_t(std::find(picture_files.begin(), picture_files.end(), file_name) -
                        picture_files.begin());
        return picture_from(read.at(file), paths.at(file));
    }

  private:
    std::array<QString, picture_files.size()> paths;
    std::future<std::array<QImage, picture_files.size()>> reading;
    std::array<QImage, picture_files.size()> read;
};

void paint_background(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *canvas_picture(QWidget *canvas, const canvas_picture_row &row)
{
    auto *label = new QLabel(canvas);
    label->setObjectName(to_qstring(row.name));
    return label;
}

void show_picture(QLabel *label, const canvas_picture_row &row, pictures_being_read &pictures)
{
    const QPixmap picture = pictures.picture(row.picture);
    label->setPixmap(picture);
    const QSize size = picture.deviceIndependentSize().toSize();
    const whole_point top_left = picture_top_left(row.centre, {size.width(), size.height()});
    label->setGeometry(QRect(QPoint(top_left.x, top_left.y), size));
}

QPushButton *image_button(QWidget *window, const image_button_row &row)
{
    auto *button = new QPushButton(window);
    button->setObjectName(to_qstring(row.name));
    button->setGeometry(to_qrect(row.place));
    // Tab reaches a button and Space presses it; a click leaves the focus in the entry it was in.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFlat(true);
    return button;
}

void show_picture(QPushButton *button, const image_button_row &row, pictures_being_read &pictures)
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

main_window build_main_window(const QString &program_assets, QSize screen,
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
    // What title bars, task bars and window lists show; the Win32 tool window's caption stays
    // empty.
    ui.window->setWindowTitle(to_qstring(accessible_names::window));

    pictures_being_read pictures(program_assets, qApp->devicePixelRatio());
    QWidget *window = ui.window;

    ui.canvas = new QWidget(window);
    ui.canvas->setObjectName(QStringLiteral("canvas"));
    ui.canvas->setGeometry(QRect(QPoint(0, 0), fixed_window_size));
    paint_background(ui.canvas);

    ui.image_1 = canvas_picture(ui.canvas, table::image_1);
    ui.button_1 = image_button(window, table::button_1);
    ui.entry_bg_1 = canvas_picture(ui.canvas, table::entry_bg_1);
    ui.entry_1 = text_entry(window, table::entry_1);
    ui.entry_bg_2 = canvas_picture(ui.canvas, table::entry_bg_2);
    ui.entry_2 = text_entry(window, table::entry_2);
    ui.image_2 = canvas_picture(ui.canvas, table::image_2);
    ui.image_3 = canvas_picture(ui.canvas, table::image_3);
    ui.button_2 = image_button(window, table::button_2);
    ui.button_3 = image_button(window, table::button_3);
    ui.button_4 = image_button(window, table::button_4);
    ui.entry_bg_3 = canvas_picture(ui.canvas, table::entry_bg_3);
    ui.entry_3 = text_entry(window, table::entry_3);

    show_picture(ui.image_1, table::image_1, pictures);
    show_picture(ui.button_1, table::button_1, pictures);
    show_picture(ui.entry_bg_1, table::entry_bg_1, pictures);
    show_picture(ui.entry_bg_2, table::entry_bg_2, pictures);
    show_picture(ui.image_2, table::image_2, pictures);
    show_picture(ui.image_3, table::image_3, pictures);
    show_picture(ui.button_2, table::button_2, pictures);
    show_picture(ui.button_3, table::button_3, pictures);
    show_picture(ui.button_4, table::button_4, pictures);
    show_picture(ui.entry_bg_3, table::entry_bg_3, pictures);

    QLineEdit *entry_1 = ui.entry_1;
    QLineEdit *entry_2 = ui.entry_2;
    QLineEdit *entry_3 = ui.entry_3;
    QObject::connect(ui.button_1, &QPushButton::clicked, window,
                     [=] { on_set_clicked(entry_1, entry_2, entry_3, settings_path); });
    QObject::connect(ui.button_3, &QPushButton::clicked, window, [=] { minimise_window(window); });
    QObject::connect(ui.button_4, &QPushButton::clicked, window, [=] { close_window(window); });

    name_for_assistive_technology(ui);
    set_keyboard_order(ui);
    return ui;
}

void set_window_icon(QWidget *window, const QString &program_assets)
{
    window->setWindowIcon(load_icon(relative_to_assets(program_assets, to_qstring(window_icon))));
}

void set_window_style(QWidget *window)
{
    // A tool window on Linux has no task-bar entry, and once minimised could never be brought
    // back, so the window keeps an ordinary caption without a maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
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
