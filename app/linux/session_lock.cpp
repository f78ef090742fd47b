#include "session_lock.h"

#include "app/linux/bring_forward.h"
#include "app/one_per_session.h"
#include "text/diagnostic_line.h"
#include "text/text_encoding.h"
#include "text/unique_fd.h"

#include <QByteArray>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace
{

// Longer than any token a desktop hands out; a longer one is not passed on.
constexpr std::size_t longest_token = 4096;
// The running copy's answer: its window has been brought forward.
constexpr char brought_forward = '1';
// The running copy serves this many later starts at once, and as many wait in the socket's queue;
// the rest cannot connect and try again. So a flood of connections holds only a few of its
// descriptors, and a save still has the ones it needs.
constexpr int most_requests_at_once = 8;
// A later start sends its whole request at once: a connection that has not within this time is
// dropped.
constexpr std::chrono::milliseconds longest_request_time{2000};
// After a connection could not be taken, such as when the process has no descriptor left.
constexpr std::chrono::milliseconds pause_after_failed_accept{1000};

unique_fd unix_stream_socket()
{
    return unique_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

void say(const std::string &line)
{
    write_diagnostic_line(decode_utf8_replacing(line));
}

void say_check_failed(const std::string &reason)
{
    say("cannot tell whether another copy runs (" + reason + "); starting anyway");
}

std::string failure_at(const std::string &path)
{
    return path + ": " + std::strerror(errno);
}

// The session's lock file and the running copy's socket, in the runtime folder.
struct session_files {
    std::string lock_path;
    std::string socket_path;
    sockaddr_un socket_address;
};

// The XDG base directory rule: the runtime folder belongs to the user alone, mode 0700. In one that
// others may write, another user could hold the lock and answer for a copy that is not there, and
// this start would end without a window.
std::optional<std::string> why_not_private(const std::string &folder)
{
    struct stat status {
    };
    if (::stat(folder.c_str(), &status) != 0)
        return failure_at(folder);
    if (!S_ISDIR(status.st_mode))
        return folder + " is not a folder";
    if (status.st_uid != ::geteuid() || (status.st_mode & 0777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(status.st_mode & 07777));
        return folder + " is not this user's private folder (owner " +
               std::to_string(status.st_uid) + ", mode " + mode + ")";
    }
    return std::nullopt;
}

std::optional<session_files> files_in(const std::string &runtime_folder)
{
    // Anything but an absolute path is to be ignored, as if it were not set.
    if (runtime_folder.empty() || runtime_folder.front() != '/') {
        say_check_failed("XDG_RUNTIME_DIR is not set");
        return std::nullopt;
    }
    session_files files{
        runtime_folder + "/shutdown-timer.lock", runtime_folder + "/shutdown-timer.socket", {}};
    if (files.socket_path.size() >= sizeof files.socket_address.sun_path) {
        say_check_failed(files.socket_path + " is too long for a socket's name");
        return std::nullopt;
    }
    if (const std::optional<std::string> reason = why_not_private(runtime_folder)) {
        say_check_failed(*reason);
        return std::nullopt;
    }
    files.socket_address.sun_family = AF_UNIX;
    std::memcpy(files.socket_address.sun_path, files.socket_path.c_str(),
                files.socket_path.size() + 1);
    return files;
}

bool connect_to(const unique_fd &socket, const sockaddr_un &address)
{
    return ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) ==
           0;
}

// A later start's request, read as it arrives: its activation token, up to the end of the
// stream.
struct request {
    unique_fd connection;
    QByteArray token;
};

enum class request_state { incomplete, complete, broken };

request_state read_more(request &waiting)
{
    char chunk[512];
    for (;;) {
        const ssize_t got = ::recv(waiting.connection.get(), chunk, sizeof chunk, 0);
        if (got == 0)
            return request_state::complete;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR
                       ? request_state::incomplete
                       : request_state::broken;
        waiting.token.append(chunk, got);
        if (std::size_t(waiting.token.size()) > longest_token)
            return request_state::broken;
    }
}

// A window that is closed but not yet deleted answers no one: the start that asks then waits for
// this process to end and runs as the only copy.
void answer(const request &complete, QWidget *window)
{
    if (window->isHidden())
        return;
    bring_forward(window, complete.token);
    // The start that asked may have given up by now; that must not end this process.
    ::send(complete.connection.get(), &brought_forward, 1, MSG_NOSIGNAL);
}

// The running copy's listener while its window is open: the requests it serves now, and whether
// it rests after a connection could not be taken.
struct listener_state {
    QSocketNotifier *listening;
    QWidget *window;
    int serving = 0;
    bool resting = false;
    bool said_failure = false;
};

// Listens again once it may take another connection.
void listen_if_free(listener_state &state)
{
    state.listening->setEnabled(!state.resting && state.serving < most_requests_at_once);
}

// Reads a later start's request as it arrives and answers it once it is whole, or drops the
// connection when it breaks or takes too long.
void serve_request(unique_fd connection, const std::shared_ptr<listener_state> &state)
{
    auto waiting = std::make_shared<request>(request{std::move(connection), {}});
    auto *notifier = new QSocketNotifier(qintptr(waiting->connection.get()), QSocketNotifier::Read,
                                         state->listening);
    auto *deadline = new QTimer(notifier);
    deadline->setSingleShot(true);
    ++state->serving;
    const auto end = [state, notifier, deadline] {
        deadline->stop();
        notifier->setEnabled(false);
        // Lets go of the request, and with it the connection, now rather than with the notifier.
        notifier->disconnect();
        notifier->deleteLater();
        --state->serving;
        listen_if_free(*state);
    };
    QObject::connect(deadline, &QTimer::timeout, notifier, end);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [waiting, state, end] {
        const request_state read = read_more(*waiting);
        if (read == request_state::incomplete)
            return;
        if (read == request_state::complete)
            answer(*waiting, state->window);
        end();
    });
    deadline->start(longest_request_time);
}

// Such as too many open files: the waiting start would wake the notifier again at once, so the
// listener rests a moment and then tries again. It says so once until a connection is taken.
void rest_after_failed_accept(const std::shared_ptr<listener_state> &state, int error)
{
    if (!state->said_failure)
        say(std::string("cannot answer later starts for now (") + std::strerror(error) +
            "); trying again");
    state->said_failure = true;
    state->resting = true;
    listen_if_free(*state);
    QTimer::singleShot(pause_after_failed_accept, state->listening, [state] {
        state->resting = false;
        listen_if_free(*state);
    });
}

void accept_waiting(const std::shared_ptr<listener_state> &state)
{
    while (state->serving < most_requests_at_once) {
        unique_fd connection(::accept4(int(state->listening->socket()), nullptr, nullptr,
                                       SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (connection.is_open()) {
            state->said_failure = false;
            if (!state->window->isHidden())
                serve_request(std::move(connection), state);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        rest_after_failed_accept(state, errno);
        return;
    }
    // The rest wait in the socket's queue, which holds none of this process's descriptors.
    listen_if_free(*state);
}

// Asks the copy that listens at the address to bring its window forward.
bool ask_running_copy(const sockaddr_un &address, const std::string &activation_token)
{
    const unique_fd connection = unix_stream_socket();
    if (!connection.is_open() || !connect_to(connection, address))
        return false;
    const std::string token = activation_token.size() <= longest_token ? activation_token : "";
    if (::send(connection.get(), token.data(), token.size(), MSG_NOSIGNAL) != ssize_t(token.size()))
        return false;
    ::shutdown(connection.get(), SHUT_WR);
    pollfd answered{connection.get(), POLLIN, 0};
    char reply = 0;
    return ::poll(&answered, 1, int(longest_wait_for_answer.count())) == 1 &&
           ::recv(connection.get(), &reply, 1, 0) == 1 && reply == brought_forward;
}

} // namespace

// Which file a name stood for when this copy made it.
struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
};

namespace
{

std::optional<file_identity> identity_at(const std::string &path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return file_identity{status.st_dev, status.st_ino};
}

// Whether the name still stands for the file this copy made. A clean-up of the runtime folder may
// have removed it while this copy ran, and a later start then made its own under the same name.
bool still_made_by_this_copy(const std::string &path, const file_identity &made)
{
    const std::optional<file_identity> now = identity_at(path);
    return now && now->device == made.device && now->inode == made.inode;
}

} // namespace

// The socket the only copy listens on. Its name goes with it, so that a later start finds nobody
// to ask and waits for the lock instead; but only while it is this copy's own socket, never one
// that another copy made after a clean-up removed this one's.
struct listening_socket {
    unique_fd socket;
    std::string path;
    file_identity made;

    ~listening_socket()
    {
        if (socket.is_open() && still_made_by_this_copy(path, made))
            ::unlink(path.c_str());
    }
};

struct held_session {
    session_files files;
    unique_fd lock; // exclusive for as long as it is open
    file_identity lock_made;
    std::shared_ptr<listening_socket> listener;
};

namespace
{

// Empty when it cannot be made, with the reason in why_not.
std::shared_ptr<listening_socket> listen_on(const session_files &files, std::string &why_not)
{
    unique_fd made = unix_stream_socket();
    // A copy that was killed leaves its socket's name behind: the lock tells that it is gone.
    ::unlink(files.socket_path.c_str());
    if (!made.is_open() ||
        ::bind(made.get(), reinterpret_cast<const sockaddr *>(&files.socket_address),
               sizeof files.socket_address) != 0) {
        why_not = failure_at(files.socket_path);
        return nullptr;
    }
    auto listener = std::make_shared<listening_socket>();
    listener->socket = std::move(made);
    listener->path = files.socket_path;
    // Made just now, under the lock: no other copy may have put its own in its place yet.
    const std::optional<file_identity> identity = identity_at(files.socket_path);
    if (identity)
        listener->made = *identity;
    if (!identity || ::listen(listener->socket.get(), most_requests_at_once) != 0) {
        why_not = failure_at(files.socket_path);
        return nullptr;
    }
    return listener;
}

// The lock file itself, never what a link in its place leads to: anything but a plain file at its
// name means that the check cannot be made. Empty, with the reason in why_not, when it cannot be
// opened.
unique_fd open_lock_file(const std::string &path, file_identity &made, std::string &why_not)
{
    unique_fd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat status = {};
    if (!lock.is_open() && errno == ELOOP) {
        why_not = path + " is a link";
    } else if (!lock.is_open() || ::fstat(lock.get(), &status) != 0) {
        why_not = failure_at(path);
    } else if (!S_ISREG(status.st_mode)) {
        why_not = path + " is not a plain file";
    } else {
        made = {status.st_dev, status.st_ino};
        return lock;
    }
    return unique_fd();
}

// Takes the lock without waiting, with the reason in why_not when it fails for any other reason
// than another copy holding it.
lock_attempt lock_without_waiting(const unique_fd &lock, const std::string &path,
                                  std::string &why_not)
{
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
        return lock_attempt::taken;
    if (errno == EWOULDBLOCK || errno == EINTR)
        return lock_attempt::held_elsewhere;
    why_not = failure_at(path);
    return lock_attempt::failed;
}

lock_attempt try_lock(held_session &held)
{
    std::string why_not;
    if (!held.lock.is_open())
        held.lock = open_lock_file(held.files.lock_path, held.lock_made, why_not);
    lock_attempt attempt = lock_attempt::failed;
    if (held.lock.is_open())
        attempt = lock_without_waiting(held.lock, held.files.lock_path, why_not);
    if (attempt == lock_attempt::taken) {
        held.listener = listen_on(held.files, why_not);
        // Later starts could not reach this copy, so it does not keep them waiting either.
        if (!held.listener) {
            held.lock = unique_fd();
            attempt = lock_attempt::failed;
        }
    }
    if (attempt == lock_attempt::failed)
        say_check_failed(why_not);
    return attempt;
}

// Listens for later starts on the socket until the window is closed or the socket is replaced: the
// notifier, a child of the window, is the socket's only owner.
QSocketNotifier *answer_on(std::shared_ptr<listening_socket> listener, QWidget *window)
{
    auto *listening =
        new QSocketNotifier(qintptr(listener->socket.get()), QSocketNotifier::Read, window);
    auto state = std::make_shared<listener_state>(listener_state{listening, window});
    QObject::connect(listening, &QSocketNotifier::activated, listening,
                     [listener, state] { accept_waiting(state); });
    return listening;
}

// The running copy's hold on the session while its window is open: the socket it answers on, and
// a watch on the names of the lock and the socket.
struct kept_session {
    std::shared_ptr<held_session> held;
    QWidget *window;
    QSocketNotifier *listening;
    file_identity socket_made;
    QFileSystemWatcher *watcher;
};

void watch_session_files(const kept_session &kept)
{
    if (!kept.watcher->files().isEmpty())
        kept.watcher->removePaths(kept.watcher->files());
    kept.watcher->addPaths({QFile::decodeName(kept.held->files.lock_path.c_str()),
                            QFile::decodeName(kept.held->files.socket_path.c_str())});
}

// The lock on a new lock file, once the one this copy held has gone from its name.
bool take_new_lock(held_session &held, std::string &why_not)
{
    file_identity made;
    unique_fd lock = open_lock_file(held.files.lock_path, made, why_not);
    if (!lock.is_open())
        return false;
    const lock_attempt attempt = lock_without_waiting(lock, held.files.lock_path, why_not);
    if (attempt == lock_attempt::held_elsewhere)
        why_not = "another copy has taken the lock";
    if (attempt != lock_attempt::taken)
        return false;
    held.lock = std::move(lock);
    held.lock_made = made;
    return true;
}

// A clean-up of the runtime folder may remove the lock and the socket while this copy runs: it
// makes them again, so that a later start still finds it rather than opening a window of its own.
// Where another copy has taken the lock meanwhile, this one leaves the files to it and stops
// watching; it never removes them.
void keep_session_files(kept_session &kept)
{
    held_session &held = *kept.held;
    const bool lock_kept = still_made_by_this_copy(held.files.lock_path, held.lock_made);
    const bool socket_kept = still_made_by_this_copy(held.files.socket_path, kept.socket_made);
    std::string why_not;
    if (!lock_kept && !take_new_lock(held, why_not)) {
        say("the session's lock is gone and cannot be made again (" + why_not +
            "); later starts will not find this copy");
        kept.watcher->deleteLater();
        return;
    }
    if (!socket_kept) {
        std::shared_ptr<listening_socket> listener = listen_on(held.files, why_not);
        if (!listener) {
            say("the session's socket is gone and cannot be made again (" + why_not +
                "); later starts will not find this copy");
            kept.watcher->deleteLater();
            return;
        }
        kept.socket_made = listener->made;
        kept.listening->deleteLater();
        kept.listening = answer_on(std::move(listener), kept.window);
    }
    watch_session_files(kept);
}

} // namespace

session_place place_of_this_start()
{
    const auto variable = [](const char *name) {
        const char *value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::string token = variable("XDG_ACTIVATION_TOKEN");
    if (token.empty())
        token = variable("DESKTOP_STARTUP_ID");
    return {variable("XDG_RUNTIME_DIR"), std::move(token)};
}

session_lock lock_session_or_hand_over(const session_place &place)
{
    const std::optional<session_files> files = files_in(place.runtime_folder);
    if (!files)
        return {};
    auto held = std::make_shared<held_session>();
    held->files = *files;
    const start_outcome outcome = check_session({
        [&] { return try_lock(*held); },
        [&] { return ask_running_copy(files->socket_address, place.activation_token); },
        pause_until(std::chrono::steady_clock::now() + longest_wait_for_running_copy),
    });
    const start_after_check next = after_check(outcome);
    return {next.ends, next.holds_lock ? held : nullptr};
}

void answer_later_starts(session_lock &lock, QWidget *window)
{
    if (!lock.held || !lock.held->listener)
        return;
    const file_identity socket_made = lock.held->listener->made;
    QSocketNotifier *listening = answer_on(std::move(lock.held->listener), window);
    auto kept = std::make_shared<kept_session>(
        kept_session{lock.held, window, listening, socket_made, new QFileSystemWatcher(window)});
    watch_session_files(*kept);
    const auto on_change = [kept] { keep_session_files(*kept); };
    QObject::connect(kept->watcher, &QFileSystemWatcher::fileChanged, kept->watcher, on_change);
}
