#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>

// Watches an X display, from outside any program on it, for the first frame drawn into a window
// made after the watch began. The X server's Damage extension reports every drawing into a
// window. Qt's windows have no background of their own for the server to paint, so the first
// report is the program's own drawing; a report after which the window shows one colour only,
// as a program clearing its window before drawing would give, is passed over.
//
// Wine puts a window on the screen piece by piece as it is painted, its caption and each control
// in turn, so there the frame is whole only with the last drawing before the window holds still.
class frame_watcher
{
  public:
    using clock = std::chrono::steady_clock;

    // Opens the display named by DISPLAY; throws when it cannot, or when it lacks Damage.
    frame_watcher();
    ~frame_watcher();
    frame_watcher(const frame_watcher &) = delete;
    frame_watcher &operator=(const frame_watcher &) = delete;

    // When the first frame arrived; empty when none came before the deadline.
    std::optional<clock::time_point> first_frame(clock::time_point deadline);

    // When the last drawing arrived before none came for the given time: the first frame whole,
    // drawn in pieces. Empty when the windows did not hold still before the deadline.
    std::optional<clock::time_point> first_still_frame(clock::duration still,
                                                       clock::time_point deadline);

  private:
    std::optional<clock::time_point> handle(const xcb_generic_event_t *event);
    std::optional<clock::time_point> next_drawing(clock::time_point deadline);
    void watch_drawing_into(xcb_window_t window);
    bool shows_one_colour(xcb_drawable_t drawable, const xcb_rectangle_t &geometry);
    bool wait_for_events(clock::time_point deadline);

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    uint8_t damage_notify = 0;
};
