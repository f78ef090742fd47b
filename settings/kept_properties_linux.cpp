#include "settings/kept_properties_linux.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The first failure that libacl or libattr reports while it copies, with its reason. The
// libraries go on after a failure, so the reason is taken when it is reported.
struct copy_failure {
    error_context context; // first, so that the pointer the libraries hand back leads here
    std::string reason;
};

void note_copy_failure(error_context *context, const char *format, ...)
{
    const int error = errno;
    copy_failure &failure = *reinterpret_cast<copy_failure *>(context);
    if (!failure.reason.empty())
        return;
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    failure.reason = std::string(message) + ": " + std::strerror(error);
}

// The owner goes first, since a change of owner clears the permissions' set-ID bits, which a
// settings file never needs. Root saving in a user's folder leaves the file the user's; a user
// saving another's file through the group may keep the group at most.
void take_owner(int replaced, int made)
{
    struct stat status = {};
    if (::fstat(replaced, &status) != 0)
        return;
    if (::fchown(made, status.st_uid, status.st_gid) != 0)
        ::fchown(made, uid_t(-1), status.st_gid);
}

// The chattr flags that a user sets for how a file is kept. Immutable and append-only are not
// among them: a file with either cannot be replaced, and its save fails when the new file is moved
// over it.
constexpr int kept_flags =
    FS_NOATIME_FL | FS_NODUMP_FL | FS_SYNC_FL | FS_COMPR_FL | FS_NOCOMP_FL | FS_NOCOW_FL;

// Flags only say how the file is stored, and file systems differ in which they take, so one that
// cannot be set is left: the save goes on without it.
void take_flags(int replaced, int made)
{
    int had = 0;
    int has = 0;
    if (::ioctl(replaced, FS_IOC_GETFLAGS, &had) != 0 || ::ioctl(made, FS_IOC_GETFLAGS, &has) != 0)
        return;
    const int wanted = has | (had & kept_flags);
    if (wanted != has)
        ::ioctl(made, FS_IOC_SETFLAGS, &wanted);
}

} // namespace

std::optional<std::string> take_properties(int replaced, const std::string &replaced_path, int made,
                                           const std::string &made_path)
{
    take_owner(replaced, made);
    copy_failure failure{{note_copy_failure, nullptr, nullptr}, {}};
    // The mode with the access control list, whose mask is what the mode shows as the group's
    // bits; then the other attributes, those of the list left out as libattr's rules say.
    const char *from = replaced_path.c_str();
    const char *to = made_path.c_str();
    if (perm_copy_fd(from, replaced, to, made, &failure.context) != 0 ||
        attr_copy_fd(from, replaced, to, made, nullptr, &failure.context) != 0)
        return failure.reason.empty() ? std::string(std::strerror(errno)) : failure.reason;
    take_flags(replaced, made);
    return std::nullopt;
}
