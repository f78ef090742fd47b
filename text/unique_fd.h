#pragma once

#include <unistd.h>
#include <utility>

// The one owner of a POSIX file descriptor, which it closes when it goes; it may be moved, never
// copied. Empty (-1) when made from a call that failed.
class unique_fd
{
  public:
    unique_fd() = default;
    explicit unique_fd(int fd) noexcept : fd(fd) {}
    unique_fd(unique_fd &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    unique_fd &operator=(unique_fd &&other) noexcept
    {
        if (this != &other) {
            close_if_open();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    ~unique_fd() { close_if_open(); }
    unique_fd(const unique_fd &) = delete;
    unique_fd &operator=(const unique_fd &) = delete;

    int get() const { return fd; }
    bool is_open() const { return fd >= 0; }
    // Closes it now and tells whether everything written reached the file.
    bool close() { return ::close(std::exchange(fd, -1)) == 0; }

  private:
    void close_if_open()
    {
        if (fd >= 0)
            ::close(fd);
    }

    int fd = -1;
};
