/*
 * Builds paths from the executable's folder, not the working folder; assets_folder needs the
 * application object made first.
 */
#include "assets_folder.h"

#include <QCoreApplication>
#include <QDir>

QString assets_folder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
}

QString relative_to_assets(const QString &program_assets, const QString &file_name)
{
    return QDir(program_assets).filePath(file_name);
}
