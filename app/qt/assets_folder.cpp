/*
 * Joins path text without checking that anything exists; an absolute file name replaces the folder
 * entirely.
 */
#include "assets_folder.h"

#include <QCoreApplication>
#include <QDir>

QString assets_folder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
}

QString relative_to_assets(const QString &father_path, const QString &file_name)
{
    return QDir(father_path).filePath(file_name);
}
