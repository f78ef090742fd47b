#include "plain_file.h"

#include "settings/kept_properties_linux.h"

#include "text/diagnostic_line.h"
#include "text/text_encoding.h"
#include "text/unique_fd.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

std::string native_path(const std::u16string &path)
{
    return utf8_bytes(path);
}

std::string folder_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A failed save is not shown in the window; this line on standard error tells why.
bool report_failed_save(const std::string &path, const char *reason)
{
    write_diagnostic_line(u"Cannot save settings file " + decode_utf8_replacing(path) + u": " +
                          decode_utf8_replacing(reason));
    return false;
}

// Whether a link may lead a save elsewhere: only one that the user running the program made, or
// root. A link that another user planted in a folder they may write could otherwise turn the save
// against any file that this user may replace, such as a system file when root saves.
bool may_follow(const struct stat &link)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// The path that a link leads to, taken from the folder the link is in when it is relative.
std::optional<std::string> link_destination(const std::string &link)
{
    char destination[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), destination, sizeof destination);
    if (length < 0)
        return std::nullopt;
    if (std::size_t(length) >= sizeof destination) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    const std::string read(destination, std::size_t(length));
    if (!read.empty() && read.front() == '/')
        return read;
    return folder_of(link) + '/' + read;
}

// The kernel's own bound on the links one path may pass through.
constexpr int most_links = 40;

// What a save replaces: the plain file at the path, or at the end of the links that lead from it,
// with what it is (owner, group and mode), or no file yet.
struct save_target {
    std::string path;
    std::optional<struct stat> existing;
};

// Where a save goes: the path itself, or the file that the links at the path lead to. Empty, and
// reported, for a link that another user made, a link to nowhere, anything but a plain file and a
// file with no write bit at all, which are left as they are: a device or a folder at the far end
// of a link is not the program's to replace, and a file made read-only is the user's word that it
// stays as it is. The mode bits decide that, not a try at opening it, which root would pass.
std::optional<save_target> find_save_target(const std::string &path)
{
    std::string target = path;
    struct stat status {
    };
    for (int links = 0;; ++links) {
        if (::lstat(target.c_str(), &status) != 0) {
            if (links == 0)
                return save_target{path, std::nullopt};
            report_failed_save(path, std::strerror(errno));
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode))
            break;
        if (!may_follow(status)) {
            report_failed_save(path, "A link made by another user");
            return std::nullopt;
        }
        const std::optional<std::string> destination = link_destination(target);
        if (!destination || links == most_links) {
            report_failed_save(path, std::strerror(destination ? ELOOP : errno));
            return std::nullopt;
        }
        target = *destination;
    }
    if (!S_ISREG(status.st_mode)) {
        report_failed_save(path, "Not a regular file");
        return std::nullopt;
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        report_failed_save(path, "The file is read-only");
        return std::nullopt;
    }
    return save_target{target, status};
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

struct new_file {
    std::string name;
    unique_fd file;
};

// A new, empty file beside the target, named after it with six random characters behind. The
// creating process's umask applies until it takes over what the file it replaces has.
std::optional<new_file> create_beside(const save_target &target)
{
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target.path + '.';
        for (int k = 0; k < 6; ++k)
            name += letters[pick(random)];
        unique_fd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.is_open() && errno == EEXIST)
            continue;
        if (!file.is_open())
            return std::nullopt;
        return new_file{name, std::move(file)};
    }
    return std::nullopt;
}

// The file a save replaces, opened to read its permissions and attributes from: the very file that
// was found, not one put in its place since. Empty, and reported, when it cannot be read, such as
// one that this user may write but not read: its save would otherwise drop what it cannot see.
unique_fd open_replaced(const std::string &name, const save_target &target)
{
    unique_fd file(::open(target.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!file.is_open() || ::fstat(file.get(), &status) != 0) {
        report_failed_save(name, std::strerror(errno));
        return unique_fd();
    }
    if (status.st_dev != target.existing->st_dev || status.st_ino != target.existing->st_ino) {
        report_failed_save(name, "The file was replaced during the save");
        return unique_fd();
    }
    return file;
}

// A new file beside the target that has what the file it replaces has, ready to be written.
std::optional<new_file> prepare_new_file(const std::string &name, const save_target &target)
{
    unique_fd replaced;
    if (target.existing) {
        replaced = open_replaced(name, target);
        if (!replaced.is_open())
            return std::nullopt;
    }
    std::optional<new_file> made = create_beside(target);
    if (!made) {
        report_failed_save(name, std::strerror(errno));
        return std::nullopt;
    }
    if (!replaced.is_open())
        return made;
    if (const std::optional<std::string> failure =
            take_properties(replaced.get(), target.path, made->file.get(), made->name)) {
        ::unlink(made->name.c_str());
        report_failed_save(name, failure->c_str());
        return std::nullopt;
    }
    return made;
}

// The rename itself is kept on the disk only once the folder is flushed as well.
void flush_folder(const std::string &folder)
{
    const unique_fd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.is_open())
        ::fsync(directory.get());
}

} // namespace

bool something_at(const std::u16string &path)
{
    struct stat status {
    };
    return ::lstat(native_path(path).c_str(), &status) == 0;
}

std::optional<std::string> read_plain_file(const std::u16string &path, std::size_t limit)
{
    // Opening without waiting: a named pipe would otherwise wait for a writer that may never come.
    const unique_fd file(::open(native_path(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {
    };
    if (!file.is_open() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;

    std::string bytes;
    char block[4096];
    while (bytes.size() <= limit) {
        const ssize_t read = ::read(file.get(), block, sizeof block);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        bytes.append(block, std::size_t(read));
    }
    if (bytes.size() > limit + 1)
        bytes.resize(limit + 1);
    return bytes;
}

bool replace_file(const std::u16string &path, std::string_view bytes)
{
    const std::string name = native_path(path);
    const std::optional<save_target> target = find_save_target(name);
    if (!target)
        return false;
    std::optional<new_file> temporary = prepare_new_file(name, *target);
    if (!temporary)
        return false;
    unique_fd &file = temporary->file;
    // A write that fails, even one that fails only when flushed, as on a full disk, drops the
    // save and keeps the old file.
    const bool written = write_all(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close();
    if (!written || ::rename(temporary->name.c_str(), target->path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary->name.c_str());
        return report_failed_save(name, std::strerror(error));
    }
    flush_folder(folder_of(target->path));
    return true;
}

std::u16string decode_legacy_text(std::string_view bytes)
{
    // The system's text files are UTF-8 here; what is not is read with its faulty bytes replaced.
    return decode_utf8_replacing(bytes);
}
