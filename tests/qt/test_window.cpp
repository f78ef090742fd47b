/*
 * Checks the main window as a user meets it: its place on the screen, the widgets it is made of,
 * what its buttons do, how it closes, and how it copes with pictures it cannot read. Qt Test runs
 * init, the test and cleanup once for each data row, so each row gets a new folder and, where it
 * calls build, a new window. The tests reach widgets through the main_window that build returns.
 * The tracked pointer, window, tells them whether the top-level widget still exists, which
 * ui.window cannot do once the widget is deleted.
 */
#include "standard_error_capture.h"
#include "test_window_fixture.h"

#include "app/qt/assets_folder.h"
#include "app/qt/main_window.h"
#include "app/qt/pictures.h"
#include "app/qt_text/qt_text.h"
#include "app/widget_table.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class test_window : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void offsets_data();
    void offsets();
    void window_is_fixed_white_and_centred();
    void widgets_in_order_and_place_data();
    void widgets_in_order_and_place();
    void sharp_pictures_on_scaled_screens_data();
    void sharp_pictures_on_scaled_screens();
    void set_button_starts_a_count();
    void third_button_changes_nothing();
    void minimise_button_minimises();
    void closing_destroys_the_window_and_ends_the_event_loop_data();
    void closing_destroys_the_window_and_ends_the_event_loop();
    void unreadable_pictures_leave_a_working_window_data();
    void unreadable_pictures_leave_a_working_window();

  private:
    main_window build(const QString &program_assets = QStringLiteral(ASSETS_DIR));

    // Holds the settings file, the captured standard error and the broken pictures of one row;
    // replacing it deletes the folder of the row before.
    std::unique_ptr<QTemporaryDir> work;
    // Empties itself when the window is deleted, so it serves both as the proof of a close and as
    // the guard against deleting twice.
    QPointer<QWidget> window;
};

void test_window::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

void test_window::cleanup()
{
    // After a test that closed its window this is null and the delete does nothing. After the
    // others it takes the whole widget tree with it, before the next init replaces the folder.
    delete window;
}

// Call it once per test: a second call would overwrite the tracked pointer, and cleanup would then
// miss the first window.
main_window test_window::build(const QString &program_assets)
{
    const main_window ui = build_test_window(*work, program_assets);
    // The fixture sets the icon but not the style, so it is applied here, before a test shows or
    // grabs the window.
    set_window_style(ui.window);
    window = ui.window;
    return ui;
}

void test_window::offsets_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("offsets");

    // Half of what the 400 x 225 window leaves over, with the fraction dropped: (800 - 400) / 2 =
    // 200 and (600 - 225) / 2 = 187.5, which gives 187.
    QTest::newRow("800 x 600") << QSize(800, 600) << QPoint(200, 187);
    QTest::newRow("odd width") << QSize(801, 600) << QPoint(200, 187);
    QTest::newRow("a pixel narrower than the window") << QSize(399, 224) << QPoint(0, 0);
    // Negative halves round towards zero as well: (100 - 225) / 2 = -62.5 gives -62, where
    // rounding down would give -63. The row above likewise turns -0.5 into 0.
    QTest::newRow("narrower than the window") << QSize(300, 100) << QPoint(-50, -62);
    QTest::newRow("full hd") << QSize(1920, 1080) << QPoint(760, 427);
}

void test_window::offsets()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, offsets);
    const whole_point placed = window_offsets({screen.width(), screen.height()});
    QCOMPARE(QPoint(placed.x, placed.y), offsets);
}

void test_window::window_is_fixed_white_and_centred()
{
    const main_window ui = build();
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));

    QCOMPARE(ui.window->size(), QSize(400, 225));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(ui.window->minimumSize(), QSize(400, 225));
    QCOMPARE(ui.window->maximumSize(), QSize(400, 225));
    // The fixture passes 800 x 600 as the screen size whatever the real screen is, so the place is
    // the one in the first row of offsets_data.
    QCOMPARE(ui.window->pos(), QPoint(200, 187));
    QVERIFY(ui.window->windowTitle().isEmpty());
    QVERIFY(!ui.window->windowIcon().isNull());
    QVERIFY(!(ui.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The grab includes the child widgets, so this point near the middle must be one that nothing
    // paints in another colour.
    QCOMPARE(ui.window->grab().toImage().pixelColor(200, 110), QColor(Qt::white));
}

namespace
{

// Every row of the widget table, by its label.
void add_rows_of_the_widget_table()
{
    QTest::addColumn<int>("row");
    // The row number travels as the data, because the tests need it to look up both window_parts
    // and ui.parts.
    for (std::size_t index = 0; index < window_parts.size(); ++index)
        QTest::newRow(std::string(window_parts[index].label).c_str()) << int(index);
}

// The widgets that lie beneath a row's widget: the window's controls over the canvas, the canvas
// pictures on it; made later, they lie above earlier ones, so the order of the children is the
// stacking order.
int stacking_of(std::size_t row)
{
    const bool control = is_control(window_parts[row]);
    int stacking = control ? 1 : 0; // the canvas is the window's first child
    // Counts the earlier rows with the same parent. A control after two controls and one canvas
    // picture gets 1 + 2 = 3; the first canvas picture gets 0.
    for (std::size_t earlier = 0; earlier < row; ++earlier)
        stacking += is_control(window_parts[earlier]) == control ? 1 : 0;
    return stacking;
}

} // namespace

void test_window::widgets_in_order_and_place_data()
{
    add_rows_of_the_widget_table();
}

// Each row's widget is made in the row's order, with its label as its object name, in its place:
// a control at its place on the window, a canvas picture at its own size centred on its point.
void test_window::widgets_in_order_and_place()
{
    QFETCH(int, row);
    const part_row &part = window_parts[std::size_t(row)];

    const main_window ui = build();
    // Direct children only, or widgets nested deeper, such as the pictures on the canvas, would be
    // counted as controls.
    const QList<QWidget *> controls =
        ui.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const QList<QWidget *> pictures =
        ui.canvas->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), int(control_count) + 1);
    QCOMPARE(controls.at(0), ui.canvas);
    QCOMPARE(ui.canvas->geometry(), QRect(0, 0, 400, 225));
    QCOMPARE(pictures.size(), int(window_parts.size() - control_count));

    QWidget *widget = (is_control(part) ? controls : pictures).at(stacking_of(std::size_t(row)));
    // Ties the two ways of finding a widget together: by its position among its parent's children
    // and by its row in ui.parts.
    QCOMPARE(widget, ui.parts[std::size_t(row)]);
    QCOMPARE(widget->objectName(), to_qstring(part.label));
    switch (part.kind) {
    case part_kind::canvas_picture: {
        const QImage expected(
            relative_to_assets(QStringLiteral(ASSETS_DIR), to_qstring(part.picture)));
        QVERIFY(!expected.isNull());
        QCOMPARE(widget->size(), expected.size());
        // Taken as floating point so that halving an odd size keeps its fraction. A picture 5 wide
        // centred on 10 would start at 7.5; whole pixels allow 7 or 8, which puts the centre 0.5
        // off either way.
        const QRectF place = widget->geometry();
        QVERIFY(qAbs(place.x() + place.width() / 2 - part.centre.x) <= 0.5);
        QVERIFY(qAbs(place.y() + place.height() / 2 - part.centre.y) <= 0.5);
        break;
    }
    case part_kind::image_button: {
        auto *button = qobject_cast<QPushButton *>(widget);
        QVERIFY(button);
        const QRect place(part.place.x, part.place.y, part.place.width, part.place.height);
        QCOMPARE(button->geometry(), place);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), place.size());
        // Tab reaches every button but the one that does nothing; a click takes no focus.
        QCOMPARE(button->focusPolicy(),
                 part.access.tab == not_reached_by_tab ? Qt::NoFocus : Qt::TabFocus);
        break;
    }
    case part_kind::text_entry: {
        auto *entry = qobject_cast<QLineEdit *>(widget);
        QVERIFY(entry);
        QCOMPARE(entry->geometry(),
                 QRect(part.place.x, part.place.y, part.place.width, part.place.height));
        QVERIFY(!entry->hasFrame());
        QCOMPARE(entry->maxLength(), 32767); // nothing limits what is typed beyond Qt's own bound
        QVERIFY(!entry->isReadOnly());
        break;
    }
    }
}

void test_window::sharp_pictures_on_scaled_screens_data()
{
    QTest::addColumn<QString>("file");
    for (const std::string_view file : window_pictures)
        QTest::newRow(std::string(file).c_str()) << to_qstring(file);
}

// On a 200 % screen a picture has twice the pixels but takes the same room.
void test_window::sharp_pictures_on_scaled_screens()
{
    QFETCH(QString, file);
    const QString path = relative_to_assets(QStringLiteral(ASSETS_DIR), file);
    const QPixmap plain = picture_from(read_picture(path, 1.0), path);
    const QPixmap sharp = picture_from(read_picture(path, 2.0), path);

    QCOMPARE(plain.devicePixelRatio(), 1.0);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    // A picture of 100 x 40 pixels at ratio 1.0 must come as 200 x 80 at 2.0; divided by its
    // ratio, that is 100 x 40 again.
    QCOMPARE(sharp.size(), plain.size() * 2);
    QCOMPARE(sharp.deviceIndependentSize(), plain.deviceIndependentSize());
}

void test_window::set_button_starts_a_count()
{
    const main_window ui = build();
    ui.entry(window_part::hours_entry)->setText(QStringLiteral("0"));
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("2"));
    QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    // 0 hours and 2 minutes make 120 seconds. The text is compared straight after the click, so it
    // must be set by the time the click returns.
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("120秒后关机"));
}

void test_window::third_button_changes_nothing()
{
    const main_window ui = build();
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    ui.entry(window_part::hours_entry)->setText(QStringLiteral("1"));
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("5"));
    // Differs from the 3900 seconds that 1 hour and 5 minutes would give, so a count started by
    // mistake would show.
    ui.entry(window_part::status_line)->setText(QStringLiteral("42秒后关机"));
    const QImage before = ui.window->grab().toImage();

    QTest::mouseClick(ui.button(window_part::inert_button), Qt::LeftButton);
    // Lets anything the click has queued run first, so that a delayed effect is caught too.
    QCoreApplication::processEvents();

    QVERIFY(window);
    QVERIFY(ui.window->isVisible());
    QVERIFY(!ui.window->isMinimized());
    QCOMPARE(ui.entry(window_part::hours_entry)->text(), QStringLiteral("1"));
    QCOMPARE(ui.entry(window_part::minutes_entry)->text(), QStringLiteral("5"));
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("42秒后关机"));
    // The folder is new for this test, so a settings file here could only come from this window.
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("settings"))));
    QCOMPARE(ui.window->grab().toImage(), before);
}

void test_window::minimise_button_minimises()
{
    const main_window ui = build();
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    QTest::mouseClick(ui.button(window_part::minimise_button), Qt::LeftButton);
    // The window system may report the new state later, so this polls while events are handled.
    QTRY_VERIFY(ui.window->isMinimized());
    QVERIFY(window);
}

void test_window::closing_destroys_the_window_and_ends_the_event_loop_data()
{
    QTest::addColumn<bool>("by_button");
    QTest::newRow("close button") << true;
    QTest::newRow("caption's close control") << false;
}

void test_window::closing_destroys_the_window_and_ends_the_event_loop()
{
    QFETCH(bool, by_button);
    const main_window ui = build();
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));

    QPushButton *close_button = ui.button(window_part::close_button);
    QWidget *top = ui.window;
    // Queued so that the close happens inside exec; a quit before the loop starts would not end
    // it.
    QTimer::singleShot(0, close_button, [=] {
        if (by_button)
            QTest::mouseClick(close_button, Qt::LeftButton);
        else
            top->close();
    });
    bool timed_out = false;
    QTimer::singleShot(10000, qApp, [&] {
        timed_out = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    // The loop returns in either case, and only this flag tells an end brought about by the close
    // from one forced after ten seconds.
    QVERIFY(!timed_out);
    // Hiding would not be enough: the pointer is null only once the widget is deleted.
    QVERIFY(window.isNull());
}

void test_window::unreadable_pictures_leave_a_working_window_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    // The test compares kind with the other two values only; this one takes the remaining branch,
    // which writes a line of plain text.
    QTest::newRow("not a picture") << "garbage";
    QTest::newRow("cut short") << "cut short";
}

// A folder of pictures that are all missing, hold garbage under the picture's name, or are cut
// off after their first bytes.
void test_window::unreadable_pictures_leave_a_working_window()
{
    QFETCH(QString, kind);
    const QString broken = work->filePath(QStringLiteral("broken-assets"));
    QVERIFY(QDir().mkpath(broken));
    QByteArray expected_lines;
    for (const char *file :
         {"guanji.ico", "image_1.png", "button_1.png", "entry_1.png", "entry_2.png", "image_2.png",
          "image_3.png", "button_2.png", "button_3.png", "button_4.png", "entry_3.png"}) {
        const QString name = QString::fromLatin1(file);
        const QString path = QDir(broken).filePath(name);
        if (kind != QStringLiteral("missing")) {
            QFile whole(relative_to_assets(QStringLiteral(ASSETS_DIR), name));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            // Closed at the end of each pass, which flushes the bytes to disk before build reads
            // them.
            QFile picture(path);
            QVERIFY(picture.open(QIODevice::WriteOnly));
            // The start of a real file may be enough for its format to be recognised, so reading
            // can fail at a later point than with plain text.
            picture.write(kind == QStringLiteral("cut short") ? whole.read(64)
                                                              : QByteArray("no picture\n"));
        }
        expected_lines +=
            "shutdown-timer: Cannot load picture " + QDir::toNativeSeparators(path).toUtf8() + "\n";
    }

    // Must be in place before build, since the complaints are expected while the window is being
    // made.
    standard_error_capture standard_error(work->filePath(QStringLiteral("stderr")));
    const main_window ui = build(broken);
    const QByteArray said = standard_error.written();
    // Order does not matter, but each path must end its line. The text ends in a line break, so
    // the last piece is empty and asks only for a line break.
    for (const QByteArray &line : expected_lines.split('\n'))
        QVERIFY2(said.contains(line + '\n'), said.constData());
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));

    for (QPushButton *button :
         {ui.button(window_part::set_button), ui.button(window_part::inert_button),
          ui.button(window_part::minimise_button), ui.button(window_part::close_button)}) {
        const QImage face = button->grab().toImage();
        // The image is measured in device pixels and the button in logical ones, hence the ratio.
        QVERIFY(face.size() == button->size() * face.devicePixelRatio());
        // A button without its picture must still stand out from the white window.
        QVERIFY2(face.pixelColor(face.width() / 2, face.height() / 2) != QColor(Qt::white),
                 qPrintable(button->objectName()));
    }
    // Buttons take their geometry from the table, so losing the pictures must not move or shrink
    // them.
    QCOMPARE(ui.button(window_part::set_button)->geometry(), QRect(140, 125, 121, 33));
    QCOMPARE(ui.button(window_part::close_button)->geometry(), QRect(9, 8, 12, 12));

    // The hours stay as the new window has them; 1 minute must then give 60 seconds.
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("1"));
    QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("60秒后关机"));
    QTest::mouseClick(ui.button(window_part::close_button), Qt::LeftButton);
    // No exec runs here, so the wait itself handles the events that a deferred deletion needs.
    QTRY_VERIFY(window.isNull());
}

// Supplies the application object that widgets require. The moc output is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(test_window)
#include "test_window.moc"
