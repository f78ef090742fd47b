#pragma once

#include <QString>

// The folder "assets" beside the executable's real location, symbolic links resolved, so that a
// start through a link or by a bare name from the PATH finds the pictures all the same.
QString assets_folder();

// The path of a file in the assets folder.
QString relative_to_assets(const QString &program_assets, const QString &file_name);
