#pragma once

#include <string>
#include <string_view>

// The folder "assets" beside the executable's real location, links resolved, so that a start
// through a link finds the pictures beside the program itself. Never taken from the working
// directory, which holds only the settings file.
std::wstring assets_folder();

// The path of a file in the assets folder.
std::wstring relative_to_assets(const std::wstring &program_assets, std::string_view file_name);
