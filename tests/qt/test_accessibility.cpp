/*
 * Checks what assistive tools and keyboard users get from the main window: accessible names, roles
 * and descriptions, the Tab order, what keys and clicks do to the focus, and how the status line
 * reads while it changes. Qt Test calls init() before and cleanup() after every test function and
 * data row, so a case starts with its own temporary directory and window. Tests that need focus or
 * key presses go through build_shown(), while the others build the window without showing it and
 * record it in the window member themselves, so that cleanup() can delete it.
 */
#include "test_window_fixture.h"

#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt_text/qt_text.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// The whole settings file as text. The marker for a file that cannot be opened lets a test tell
// "nothing was saved" from an empty file.
QString settings_text(const QTemporaryDir &work)
{
    QFile file(work.filePath(QStringLiteral("settings")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file)");
    return QString::fromUtf8(file.readAll());
}

QString focused_name()
{
    // Null when no widget of the application has the focus; the placeholder then shows up in the
    // failed comparison.
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("(nothing)");
}

} // namespace

class test_accessibility : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void every_control_is_named_data();
    void every_control_is_named();
    void the_window_is_named_and_its_caption_left_empty();
    void tab_goes_round_the_controls_data();
    void tab_goes_round_the_controls();
    void tab_to_set_and_space_starts_a_count_and_saves_it();
    void a_click_leaves_the_focus_in_the_entry();
    void enter_in_an_entry_does_nothing_data();
    void enter_in_an_entry_does_nothing();
    void a_focused_button_looks_as_before_data();
    void a_focused_button_looks_as_before();
    void the_count_is_read_as_the_status_line_value();

  private:
    // Not a slot, because Qt Test would run a private slot as a test.
    main_window build_shown();

    std::unique_ptr<QTemporaryDir> work;
    // Turns null by itself if the window is destroyed during a test, so the delete in cleanup()
    // never meets a dangling pointer.
    QPointer<QWidget> window;
};

void test_accessibility::init()
{
    // Replacing the pointer also destroys the previous case's directory and removes its files;
    // cleanup() has deleted the window that used it by then.
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

void test_accessibility::cleanup()
{
    delete window;
}

main_window test_accessibility::build_shown()
{
    const main_window ui = build_test_window(*work);
    set_window_style(ui.window);
    // Recorded before the window is shown, so cleanup() deletes it however the test ends.
    window = ui.window;
    ui.window->show();
    // Qt gives the keyboard focus only to widgets in an active window, so the focus checks depend
    // on this wait. A timeout only warns, and the test goes on.
    if (!QTest::qWaitForWindowActive(ui.window))
        qWarning("The window did not become active");
    return ui;
}

void test_accessibility::every_control_is_named_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // TabFocus takes the focus from the keyboard but not from a click, StrongFocus takes it from
    // both, and NoFocus from neither.
    QTest::addColumn<Qt::FocusPolicy>("focus");

    QTest::newRow("set") << "button_1" << QAccessible::Button << "设定"
                         << "按小时和分钟开始倒计时" << Qt::TabFocus;
    QTest::newRow("no action") << "button_2" << QAccessible::Button << "无作用"
                               << "" << Qt::NoFocus;
    QTest::newRow("minimise") << "button_3" << QAccessible::Button << "最小化"
                              << "" << Qt::TabFocus;
    QTest::newRow("close") << "button_4" << QAccessible::Button << "关闭"
                           << "关闭程序，不会关机" << Qt::TabFocus;
    QTest::newRow("hours") << "entry_1" << QAccessible::EditableText << "小时"
                           << "" << Qt::StrongFocus;
    QTest::newRow("minutes") << "entry_2" << QAccessible::EditableText << "分钟"
                             << "" << Qt::StrongFocus;
    QTest::newRow("status line") << "entry_3" << QAccessible::EditableText << "剩余秒数"
                                 << "倒计时的秒数，到零时关机" << Qt::StrongFocus;
}

void test_accessibility::every_control_is_named()
{
    QFETCH(QString, widget);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(Qt::FocusPolicy, focus);

    const main_window ui = build_test_window(*work);
    window = ui.window;
    auto *control = ui.window->findChild<QWidget *>(widget);
    QVERIFY(control);
    // The interface can be queried without showing the window, so this test needs no activation.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QCOMPARE(control->focusPolicy(), focus);
}

void test_accessibility::the_window_is_named_and_its_caption_left_empty()
{
    const main_window ui = build_test_window(*work);
    window = ui.window;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(ui.window);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("定时关机"));
    // Qt falls back on the title when a window has no accessible name, so the empty title shows
    // that the name above was set on its own.
    QVERIFY(ui.window->windowTitle().isEmpty());
}

void test_accessibility::tab_goes_round_the_controls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("order");

    // Six presses make a full round that ends where it began, in entry_1. The second row is the
    // same ring walked backwards, and button_2 is in neither because its policy is NoFocus.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringList{"entry_2",  "button_1", "entry_3",
                                                            "button_4", "button_3", "entry_1"};
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab)
                               << QStringList{"button_3", "button_4", "entry_3",
                                              "button_1", "entry_2",  "entry_1"};
}

// The hours have the focus at start; from there the key goes round every control but the one
// that does nothing, and back.
void test_accessibility::tab_goes_round_the_controls()
{
    QFETCH(int, key);
    QFETCH(QStringList, order);

    build_shown();
    QCOMPARE(focused_name(), QStringLiteral("entry_1"));
    for (const QString &next : order) {
        // The focused widget is looked up again for every press, since the key has to go to
        // whichever control the last press reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(focused_name(), next);
    }
}

void test_accessibility::tab_to_set_and_space_starts_a_count_and_saves_it()
{
    const main_window ui = build_shown();
    ui.entry(window_part::hours_entry)->setText(QStringLiteral("5"));
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("7"));

    // Typed over what the entries held: the hours by selecting it all, the minutes because Tab
    // selects an entry's text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused_name(), QStringLiteral("button_1"));
    // Reaching the button must not start anything: the line is still empty and no file exists
    // until Space is pressed.
    QCOMPARE(ui.entry(window_part::status_line)->text(), QString());
    QCOMPARE(settings_text(*work), QStringLiteral("(no file)"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // 0 hours and 2 minutes make 2 * 60 = 120 seconds. There is no wait after the key, so both the
    // line and the file must be written while the key click is handled.
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("120秒后关机"));
    QCOMPARE(settings_text(*work), QStringLiteral("time=120"));
    QCOMPARE(focused_name(), QStringLiteral("button_1"));
}

void test_accessibility::a_click_leaves_the_focus_in_the_entry()
{
    const main_window ui = build_shown();
    ui.entry(window_part::minutes_entry)->setFocus(Qt::MouseFocusReason);
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("1"));
    // The button's TabFocus policy keeps a click from taking the focus, so entry_2 still has it
    // afterwards. The hours are left as built and count as zero, which gives 60 seconds.
    QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton);
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("60秒后关机"));
    QCOMPARE(focused_name(), QStringLiteral("entry_2"));
}

void test_accessibility::enter_in_an_entry_does_nothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    // Return is the main key and Enter the one on the keypad; Qt reports them as different keys,
    // so three entries make six rows.
    for (const char *entry : {"entry_1", "entry_2", "entry_3"}) {
        QTest::addRow("Return in %s", entry) << entry << int(Qt::Key_Return);
        QTest::addRow("Enter in %s", entry) << entry << int(Qt::Key_Enter);
    }
}

void test_accessibility::enter_in_an_entry_does_nothing()
{
    QFETCH(QString, entry);
    QFETCH(int, key);

    const main_window ui = build_shown();
    ui.entry(window_part::hours_entry)->setText(QStringLiteral("0"));
    ui.entry(window_part::minutes_entry)->setText(QStringLiteral("5"));
    // A text that 0 hours and 5 minutes could not produce: a count started by the key would begin
    // at 300 seconds, replace this line and leave a settings file.
    ui.entry(window_part::status_line)->setText(QStringLiteral("42秒后关机"));
    auto *focused = ui.window->findChild<QLineEdit *>(entry);
    focused->setFocus(Qt::TabFocusReason);

    QTest::keyClick(focused, Qt::Key(key));
    QCOMPARE(ui.entry(window_part::hours_entry)->text(), QStringLiteral("0"));
    QCOMPARE(ui.entry(window_part::minutes_entry)->text(), QStringLiteral("5"));
    QCOMPARE(ui.entry(window_part::status_line)->text(), QStringLiteral("42秒后关机"));
    QCOMPARE(settings_text(*work), QStringLiteral("(no file)"));
    QCOMPARE(focused_name(), entry);
    QVERIFY(ui.window->isVisible());
}

void test_accessibility::a_focused_button_looks_as_before_data()
{
    QTest::addColumn<QString>("button");
    for (const char *button : {"button_1", "button_3", "button_4"})
        QTest::newRow(button) << button;
}

// No focus frame and no other picture: a button that Tab has reached is drawn just as without the
// focus. (Styles draw the focus frame only once the keyboard has moved the focus.)
void test_accessibility::a_focused_button_looks_as_before()
{
    QFETCH(QString, button);

    const main_window ui = build_shown();
    auto *focused = ui.window->findChild<QPushButton *>(button);
    // Taken while an entry still has the focus, as the picture of the button without it.
    const QImage before = ui.window->grab(focused->geometry()).toImage();
    // Starting from entry_1, button_1 takes two presses, button_4 four and button_3 five; the
    // limit of six, one full round, ends the loop if the button is never reached.
    for (int tabs = 0; !focused->hasFocus() && tabs < 6; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(focused->hasFocus());
    // Styles consult this attribute before drawing a focus frame. Were it unset, the pictures
    // could match merely because no frame was due yet.
    QVERIFY(ui.window->testAttribute(Qt::WA_KeyboardFocusChange));
    QCOMPARE(ui.window->grab(focused->geometry()).toImage(), before);
}

// Screen readers read the status line's text as its value whenever they ask for it, as the
// ticker rewrites it. (That the rewrites are not announced is seen from outside, on the
// accessibility bus: tests/qt/accessibility_test.py.)
void test_accessibility::the_count_is_read_as_the_status_line_value()
{
    const main_window ui = build_test_window(*work);
    window = ui.window;
    // Writing through the host changes the line directly, so no count has to run and the test does
    // not depend on time.
    const status_line_host host = qt_status_line_host(ui.entry(window_part::status_line));
    QAccessibleInterface *line =
        QAccessible::queryAccessibleInterface(ui.entry(window_part::status_line));
    // Checked here because the loop below uses both pointers without looking again.
    QVERIFY(line && line->textInterface());

    // Digits and other characters, longer and shorter texts: each must replace the one before it
    // completely.
    for (const QString &count :
         {QStringLiteral("x秒后关机，by.Morvane"), QStringLiteral("41秒后关机"),
          QStringLiteral("40秒后关机"), QStringLiteral("xx秒后关机")}) {
        host.write_line(to_u16string(count));
        QCOMPARE(ui.entry(window_part::status_line)->text(), count);
        // The interface was fetched once, before the first write, so it has to give the present
        // text and not a remembered one. The value and the full text range are two separate ways
        // to read it, and both must agree with the entry.
        QCOMPARE(line->text(QAccessible::Value), count);
        QCOMPARE(line->textInterface()->text(0, line->textInterface()->characterCount()), count);
    }
}

// Supplies main() with the application object that widgets need; the moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(test_accessibility)
#include "test_accessibility.moc"
