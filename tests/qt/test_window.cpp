#include "standard_error_capture.h"
#include "test_window_fixture.h"

#include "app/qt/assets_folder.h"
#include "app/qt/main_window.h"
#include "app/qt/pictures.h"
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

#include <memory>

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
    void pictures_in_order_and_place_data();
    void pictures_in_order_and_place();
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

    std::unique_ptr<QTemporaryDir> work;
    QPointer<QWidget> window;
};

void test_window::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

void test_window::cleanup()
{
    delete window;
}

main_window test_window::build(const QString &program_assets)
{
    const main_window ui = build_test_window(*work, program_assets);
    set_window_style(ui.window);
    window = ui.window;
    return ui;
}

void test_window::offsets_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("offsets");

    QTest::newRow("800 x 600") << QSize(800, 600) << QPoint(200, 187);
    QTest::newRow("odd width") << QSize(801, 600) << QPoint(200, 187);
    QTest::newRow("a pixel narrower than the window") << QSize(399, 224) << QPoint(0, 0);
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
    QCOMPARE(ui.window->minimumSize(), QSize(400, 225));
    QCOMPARE(ui.window->maximumSize(), QSize(400, 225));
    QCOMPARE(ui.window->pos(), QPoint(200, 187));
    QVERIFY(ui.window->windowTitle().isEmpty());
    QVERIFY(!ui.window->windowIcon().isNull());
    QVERIFY(!(ui.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(ui.window->grab().toImage().pixelColor(200, 110), QColor(Qt::white));
}

void test_window::widgets_in_order_and_place_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stacking");
    QTest::addColumn<QRect>("place");

    QTest::newRow("canvas") << "canvas" << 0 << QRect(0, 0, 400, 225);
    QTest::newRow("set button") << "button_1" << 1 << QRect(140, 125, 121, 33);
    QTest::newRow("hours") << "entry_1" << 2 << QRect(69, 67, 57, 34);
    QTest::newRow("minutes") << "entry_2" << 3 << QRect(219, 67, 57, 34);
    QTest::newRow("third button") << "button_2" << 4 << QRect(49, 8, 12, 12);
    QTest::newRow("minimise") << "button_3" << 5 << QRect(29, 8, 12, 12);
    QTest::newRow("close") << "button_4" << 6 << QRect(9, 8, 12, 12);
    QTest::newRow("status line") << "entry_3" << 7 << QRect(6, 180, 388, 36);
}

// Widgets made later lie above earlier ones, so the order of the children is the stacking order.
void test_window::widgets_in_order_and_place()
{
    QFETCH(QString, name);
    QFETCH(int, stacking);
    QFETCH(QRect, place);

    const main_window ui = build();
    const QList<QWidget *> children =
        ui.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), 8);
    QCOMPARE(children.at(stacking)->objectName(), name);
    QCOMPARE(children.at(stacking)->geometry(), place);

    if (auto *entry = qobject_cast<QLineEdit *>(children.at(stacking))) {
        QVERIFY(!entry->hasFrame());
        QCOMPARE(entry->maxLength(), 32767); // nothing limits what is typed beyond Qt's own bound
        QVERIFY(!entry->isReadOnly());
    }
    if (auto *button = qobject_cast<QPushButton *>(children.at(stacking))) {
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), place.size());
        // Tab reaches every button but the one that does nothing; a click takes no focus.
        QCOMPARE(button->focusPolicy(),
                 name == QStringLiteral("button_2") ? Qt::NoFocus : Qt::TabFocus);
    }
}

void test_window::pictures_in_order_and_place_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("stacking");
    QTest::addColumn<QPointF>("centre");

    QTest::newRow("title strip") << "image_1"
                                 << "image_1.png" << 0 << QPointF(200, 14);
    QTest::newRow("hours frame") << "entry_bg_1"
                                 << "entry_1.png" << 1 << QPointF(97.5, 85);
    QTest::newRow("minutes frame") << "entry_bg_2"
                                   << "entry_2.png" << 2 << QPointF(247.5, 85);
    QTest::newRow("hours label") << "image_2"
                                 << "image_2.png" << 3 << QPointF(174, 85);
    QTest::newRow("minutes label") << "image_3"
                                   << "image_3.png" << 4 << QPointF(324, 85);
    QTest::newRow("status frame") << "entry_bg_3"
                                  << "entry_3.png" << 5 << QPointF(200, 199);
}

void test_window::pictures_in_order_and_place()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(int, stacking);
    QFETCH(QPointF, centre);

    const main_window ui = build();
    const QList<QLabel *> pictures = ui.canvas->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(pictures.size(), 6);
    QLabel *picture = pictures.at(stacking);
    QCOMPARE(picture->objectName(), name);

    const QImage expected(relative_to_assets(QStringLiteral(ASSETS_DIR), file));
    QVERIFY(!expected.isNull());
    QCOMPARE(picture->size(), expected.size());
    const QRectF place = picture->geometry();
    QVERIFY(qAbs(place.x() + place.width() / 2 - centre.x()) <= 0.5);
    QVERIFY(qAbs(place.y() + place.height() / 2 - centre.y()) <= 0.5);
}

void test_window::sharp_pictures_on_scaled_screens_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file :
         {"image_1.png", "image_2.png", "image_3.png", "button_1.png", "button_2.png",
          "button_3.png", "button_4.png", "entry_1.png", "entry_2.png", "entry_3.png"})
        QTest::newRow(file) << QString::fromLatin1(file);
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
    QCOMPARE(sharp.size(), plain.size() * 2);
    QCOMPARE(sharp.deviceIndependentSize(), plain.deviceIndependentSize());
}

void test_window::set_button_starts_a_count()
{
    const main_window ui = build();
    ui.entry(window_part::hours_entry)->setText(QStringLiteral("0"));
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("2"));
    QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("120秒后关机"));
}

void test_window::third_button_changes_nothing()
{
    const main_window ui = build();
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    ui.entry(window_part::hours_entry)->setText(QStringLiteral("1"));
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("5"));
    ui.entry(window_part::status_line)->setText(QStringLiteral("42秒后关机"));
    const QImage before = ui.window->grab().toImage();

    QTest::mouseClick(ui.button(window_part::inert_button), Qt::LeftButton);
    QCoreApplication::processEvents();

    QVERIFY(window);
    QVERIFY(ui.window->isVisible());
    QVERIFY(!ui.window->isMinimized());
    QCOMPARE(ui.entry(window_part::hours_entry)->text(), QStringLiteral("1"));
    QCOMPARE(ui.entry(window_part::minutes_entry)->text(), QStringLiteral("5"));
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("42秒后关机"));
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("settings"))));
    QCOMPARE(ui.window->grab().toImage(), before);
}

void test_window::minimise_button_minimises()
{
    const main_window ui = build();
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));
    QTest::mouseClick(ui.button(window_part::minimise_button), Qt::LeftButton);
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

    QVERIFY(!timed_out);
    QVERIFY(window.isNull());
}

void test_window::unreadable_pictures_leave_a_working_window_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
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
            QFile picture(path);
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write(kind == QStringLiteral("cut short") ? whole.read(64)
                                                              : QByteArray("no picture\n"));
        }
        expected_lines +=
            "shutdown-timer: Cannot load picture " + QDir::toNativeSeparators(path).toUtf8() + "\n";
    }

    standard_error_capture standard_error(work->filePath(QStringLiteral("stderr")));
    const main_window ui = build(broken);
    const QByteArray said = standard_error.written();
    for (const QByteArray &line : expected_lines.split('\n'))
        QVERIFY2(said.contains(line + '\n'), said.constData());
    ui.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(ui.window));

    for (QPushButton *button :
         {ui.button(window_part::set_button), ui.button(window_part::inert_button),
          ui.button(window_part::minimise_button), ui.button(window_part::close_button)}) {
        const QImage face = button->grab().toImage();
        QVERIFY(face.size() == button->size() * face.devicePixelRatio());
        QVERIFY2(face.pixelColor(face.width() / 2, face.height() / 2) != QColor(Qt::white),
                 qPrintable(button->objectName()));
    }
    QCOMPARE(ui.button(window_part::set_button)->geometry(), QRect(140, 125, 121, 33));
    QCOMPARE(ui.button(window_part::close_button)->geometry(), QRect(9, 8, 12, 12));

    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("1"));
    QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("60秒后关机"));
    QTest::mouseClick(ui.button(window_part::close_button), Qt::LeftButton);
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(test_window)
#include "test_window.moc"
