#pragma once

#include "app/qt/main_window.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A window as the program builds it on an 800 x 600 screen, with the pictures of the source tree
// (or of father_path) and its settings file in the test's own folder.
inline main_window build_test_window(const QTemporaryDir &work,
                                     const QString &father_path = QStringLiteral(ASSETS_DIR))
{
    return build_main_window(father_path, QSize(800, 600),
                             work.filePath(QStringLiteral("settings")));
}
