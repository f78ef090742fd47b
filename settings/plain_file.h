#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The file system as the settings store uses it. Each system has its own implementation
// (plain_file_posix.cpp, plain_file_windows.cpp); paths are UTF-16 on both.

// Whether anything lies at the path: a file, a folder, a link (even one to nowhere) or a device.
bool something_at(const std::u16string &path);

// The bytes of the plain file at the path, links followed, but no more than limit + 1 of them,
// so that the caller can tell a larger file. Empty when there is no plain file to read: a folder,
// a named pipe or a device is never opened.
std::optional<std::string> read_plain_file(const std::u16string &path, std::size_t limit);

// Puts the bytes in place of the file in one step: they are written to a new file in the same
// folder, flushed to the disk and moved over the old one, so that a crash or a full disk leaves
// either the old content or the new, whole. The new file keeps what the old one had, as far as
// the process may set it: owner, group and permissions on POSIX systems, with the access control
// list, the extended attributes and the chattr flags on Linux, whose save fails rather than drop
// a list or an attribute that it cannot read or copy; attributes such as hidden on Windows. A link
// is kept and its target replaced, on POSIX systems only a link that the user running the program
// made, or root. Only a plain file that is not read-only (no write bit at all, or the read-only
// attribute) is replaced: anything else at the path or at the far end of its link (a device, a
// named pipe, a socket, a folder, or nothing at the end of a link) fails the save. On failure
// nothing is written or made anywhere, the old file is as it was, and one line tells why: on
// standard error, or in the debugger's output on Windows, where a program with windows has no
// standard error. Returns whether the file was replaced.
bool replace_file(const std::u16string &path, std::string_view bytes);

// Text that is not UTF-8, read in the encoding the system used for text files before UTF-8.
std::u16string decode_legacy_text(std::string_view bytes);
