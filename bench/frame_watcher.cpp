#include "frame_watcher.h"

#include <xcb/damage.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{

struct free_deleter {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using reply_ptr = std::unique_ptr<T, free_deleter>;

// True when every pixel of the image equals the first.
bool is_one_colour(const uint8_t *pixels, int length, int pixel_count)
{
    if (pixel_count <= 0 || length % pixel_count != 0)
        return true;
    const int pixel_size = length / pixel_count;
    for (int offset = pixel_size; offset < length; offset += pixel_size) {
        if (std::memcmp(pixels, pixels + offset, size_t(pixel_size)) != 0)
            return false;
    }
    return true;
}

} // namespace

frame_watcher::frame_watcher() : connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw std::runtime_error("cannot open the X display named by DISPLAY");
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        xcb_disconnect(connection);
        throw std::runtime_error("the X server has no Damage extension");
    }
    damage_notify = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    // The extension serves a client only once it has been told the client's version.
    reply_ptr<xcb_damage_query_version_reply_t>(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));

    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    // A round trip: the watch is in place before the caller starts anything.
    reply_ptr<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

frame_watcher::~frame_watcher()
{
    xcb_disconnect(connection);
}

std::optional<frame_watcher::clock::time_point>
frame_watcher::first_frame(clock::time_point deadline)
{
    return next_drawing(deadline);
}

std::optional<frame_watcher::clock::time_point>
frame_watcher::first_still_frame(clock::duration still, clock::time_point deadline)
{
    std::optional<clock::time_point> last = next_drawing(deadline);
    while (last && *last + still < deadline) {
        const std::optional<clock::time_point> later = next_drawing(*last + still);
        if (!later)
            return last;
        last = later;
    }
    return std::nullopt;
}

std::optional<frame_watcher::clock::time_point>
frame_watcher::next_drawing(clock::time_point deadline)
{
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const std::optional<clock::time_point> frame = handle(event);
            std::free(event);
            if (frame)
                return frame;
        }
        if (!wait_for_events(deadline))
            return std::nullopt;
    }
}

std::optional<frame_watcher::clock::time_point>
frame_watcher::handle(const xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
        const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
        if (created->parent == root)
            watch_drawing_into(created->window);
        return std::nullopt;
    }
    if (type != damage_notify)
        return std::nullopt;

    // Taken before the check, which costs a round trip of its own.
    const clock::time_point arrived = clock::now();
    const auto *drawn = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
    // Cleared first, so that drawing done during the check is reported again.
    xcb_damage_subtract(connection, drawn->damage, XCB_NONE, XCB_NONE);
    if (shows_one_colour(drawn->drawable, drawn->geometry))
        return std::nullopt;
    return arrived;
}

void frame_watcher::watch_drawing_into(xcb_window_t window)
{
    // Set up as soon as the window exists, so that no drawing into it can come before the watch.
    xcb_damage_create(connection, xcb_generate_id(connection), window,
                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection);
}

bool frame_watcher::shows_one_colour(xcb_drawable_t drawable, const xcb_rectangle_t &geometry)
{
    const reply_ptr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0,
                                          geometry.width, geometry.height, ~0u),
                            nullptr));
    // A program that ends right after its first frame may take its window along before the
    // check; what it drew still counts.
    if (!image)
        return false;
    return is_one_colour(xcb_get_image_data(image.get()), xcb_get_image_data_length(image.get()),
                         int(geometry.width) * int(geometry.height));
}

bool frame_watcher::wait_for_events(clock::time_point deadline)
{
    if (xcb_connection_has_error(connection))
        return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() <= 0)
        return false;
    pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    return poll(&readable, 1, int(left.count())) >= 0;
}
