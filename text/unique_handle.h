#pragma once

#include <utility>
#include <windows.h>

// The one owner of a Win32 kernel object's handle, which it closes when it goes; it may be moved,
// never copied. Empty when made from a call that failed, whichever of the two failed values the
// call gives (CreateFileW INVALID_HANDLE_VALUE, most others nullptr). Windows only.
class unique_handle
{
  public:
    unique_handle() = default;
    explicit unique_handle(HANDLE handle) noexcept : handle(owned(handle)) {}
    unique_handle(unique_handle &&other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    unique_handle &operator=(unique_handle &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.handle, nullptr));
        return *this;
    }
    ~unique_handle() { close_if_open(); }
    unique_handle(const unique_handle &) = delete;
    unique_handle &operator=(const unique_handle &) = delete;

    HANDLE get() const { return handle; }
    bool is_open() const { return handle != nullptr; }
    // Closes the one it holds and takes the other.
    void reset(HANDLE other = nullptr)
    {
        close_if_open();
        handle = owned(other);
    }
    // Closes it now and tells whether that went well.
    bool close() { return CloseHandle(std::exchange(handle, nullptr)) != 0; }

  private:
    static HANDLE owned(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

    void close_if_open()
    {
        if (handle)
            CloseHandle(handle);
    }

    HANDLE handle = nullptr;
};
