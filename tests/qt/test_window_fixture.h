#pragma once

#include "app/qt/main_window.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

// A window as the program builds it on an 800 x 600 screen, with its icon and the pictures of the
// source tree (or of program_assets) and its settings file in the test's own folder.
inline main_window build_test_window(const QTemporaryDir &work,
                                     const QString &program_assets = QStringLiteral(ASSETS_DIR))
{
    const main_window ui = build_main_window(program_assets, QSize(800, 600),
                                             work.filePath(QStringLiteral("settings")));
    set_window_icon(ui.window, program_assets);
    return ui;
}

// The same window, shown, and kept in tracked so that the test's cleanup can delete it unless a
// close has already done so.
inline main_window shown_test_window(const QTemporaryDir &work, QPointer<QWidget> &tracked)
{
    const main_window ui = build_test_window(work);
    tracked = ui.window;
    ui.window->show();
    return ui;
}
