#pragma once

#include <optional>
#include <string>

// What a new file takes over from the file it is about to replace, both open: the owner and group
// as far as this process may set them, the permissions with the access control list, the extended
// attributes and the chattr flags that say how the file is kept. Call it on the new file while it
// is still empty. Returns why the permissions or the attributes could not be copied, so that the
// file is not put in the old one's place with less than it had; a file system without access
// control lists, attributes or flags leaves only the mode to copy, which is no failure.
std::optional<std::string> take_properties(int replaced, const std::string &replaced_path, int made,
                                           const std::string &made_path);
