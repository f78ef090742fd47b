#include "desktop_warning.h"

// macOS has no desktop notification service on D-Bus; its own notifications need an application
// bundle with a bundle identifier, which the program is not built as. The count runs there
// without a warning.
struct desktop_warning::notifications {
};

desktop_warning::desktop_warning(const QIcon &, warning_answers)
    : shown(std::make_unique<notifications>())
{
}

desktop_warning::~desktop_warning() = default;

void desktop_warning::show(const std::u16string &) {}

void desktop_warning::withdraw() {}
