#include "plain_file.h"

#include "text/diagnostic_line.h"
#include "text/text_encoding.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A descriptor that closes itself.
class descriptor
{
  public:
    explicit descriptor(int fd) : fd(fd) {}
    ~descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    descriptor(const descriptor &) = delete;
    descriptor &operator=(const descriptor &) = delete;

    int get() const { return fd; }
    bool is_open() const { return fd >= 0; }
    // Closes it now and tells whether everything written reached the file.
    bool close()
    {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

  private:
    int fd;
};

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

// Where a save goes: the path itself, or the file that a link at the path leads to. Empty, and
// reported, for a link to nowhere and for anything but a plain file, which are left as they are:
// the save replaces what lies there, and a device or a folder at the far end of a link is not
// the program's to replace.
std::optional<std::string> save_target(const std::string &path)
{
    struct stat status {
    };
    if (::lstat(path.c_str(), &status) != 0)
        return path;
    std::string target = path;
    if (S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved) || ::stat(resolved, &status) != 0) {
            report_failed_save(path, std::strerror(errno));
            return std::nullopt;
        }
        target = resolved;
    }
    if (!S_ISREG(status.st_mode)) {
        report_failed_save(path, "Not a regular file");
        return std::nullopt;
    }
    return target;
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
    int fd;
};

// A new, empty file beside the target, named after it with six random characters behind, and
// with the target's permissions when it has one. The creating process's umask applies otherwise.
std::optional<new_file> create_beside(const std::string &target)
{
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target + '.';
        for (int k = 0; k < 6; ++k)
            name += letters[pick(random)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return std::nullopt;
        struct stat old {
        };
        if (::stat(target.c_str(), &old) == 0)
            ::fchmod(fd, old.st_mode & 07777);
        return new_file{name, fd};
    }
    return std::nullopt;
}

// The rename itself is kept on the disk only once the folder is flushed as well.
void flush_folder(const std::string &folder)
{
    const descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
    const descriptor file(::open(native_path(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
    const std::optional<std::string> target = save_target(name);
    if (!target)
        return false;
    const std::optional<new_file> temporary = create_beside(*target);
    if (!temporary)
        return report_failed_save(name, std::strerror(errno));
    descriptor file(temporary->fd);
    // A write that fails, even one that fails only when flushed, as on a full disk, drops the
    // save and keeps the old file.
    const bool written = write_all(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close();
    if (!written || ::rename(temporary->name.c_str(), target->c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary->name.c_str());
        return report_failed_save(name, std::strerror(error));
    }
    flush_folder(folder_of(*target));
    return true;
}

std::u16string decode_legacy_text(std::string_view bytes)
{
    // The system's text files are UTF-8 here; what is not is read with its faulty bytes replaced.
    return decode_utf8_replacing(bytes);
}
