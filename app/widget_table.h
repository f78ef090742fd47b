#pragma once

#include "app/accessible_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The window as both front ends draw it: its size and colours, and its widgets with their
// pictures and places, in pixels of a screen at 100 %, and how the keyboard and assistive
// technology reach each control.

struct point {
    double x;
    double y;
};

struct whole_point {
    int x;
    int y;
};

struct extent {
    int width;
    int height;
};

struct rect {
    int x;
    int y;
    int width;
    int height;
};

// Where Tab reaches a control: the first control has 1, the next 2 and so on, and Tab goes from the
// last round to the first again; Shift+Tab goes back.
using tab_position = int;
// A control that does nothing is left out of the round.
inline constexpr tab_position not_reached_by_tab = 0;

// How a control is reached and read without a mouse: its place in the round of Tab, the name that
// assistive technology reads for it, and a description read after the name where the name alone
// leaves the control's effect open (else empty).
struct control_access {
    tab_position tab;
    std::u16string_view name;
    std::u16string_view description;
};
// The description of a control whose name says all it does.
inline constexpr std::u16string_view no_description{};

// Whether Tab reaches the first control before the second; one that Tab never reaches comes after
// every one it does.
constexpr bool reached_before(const control_access &first, const control_access &second)
{
    if (first.tab == not_reached_by_tab || second.tab == not_reached_by_tab)
        return second.tab == not_reached_by_tab && first.tab != not_reached_by_tab;
    return first.tab < second.tab;
}

// Puts a front end's controls, each with a pointer `access` to its row's control_access, into
// the order Tab reaches them; those that Tab never reaches go last, in the order they came.
template <typename Iterator> void sort_into_tab_order(Iterator first, Iterator last)
{
    std::stable_sort(first, last, [](const auto &earlier, const auto &later) {
        return reached_before(*earlier.access, *later.access);
    });
}

// What each part of the window is for. The code names the parts by these; their labels
// (`entry_3`, `button_1`, ...) are seen only from outside: object names, control ids.
enum class window_part {
    title,
    set_button,
    hours_frame,
    hours_entry,
    minutes_frame,
    minutes_entry,
    hours_unit,
    minutes_unit,
    inert_button,
    minimise_button,
    close_button,
    status_frame,
    status_line,
};

enum class part_kind {
    // A picture drawn on the canvas at its own size, centred on a point.
    canvas_picture,
    // A flat, borderless button that shows a picture and fills its place.
    image_button,
    // A borderless single-line text field. Every entry takes typing, so Tab reaches each one.
    text_entry,
};

// One part of the window. A canvas picture has a centre and no place or access; an entry has no
// picture.
struct part_row {
    window_part role;
    part_kind kind;
    std::string_view label;
    std::string_view picture;
    point centre;
    rect place;
    control_access access;
};

constexpr part_row canvas_picture_part(window_part role, std::string_view label,
                                       std::string_view picture, point centre)
{
    return {role, part_kind::canvas_picture, label, picture, centre, {}, {}};
}

constexpr part_row image_button_part(window_part role, std::string_view label,
                                     std::string_view picture, rect place, control_access access)
{
    return {role, part_kind::image_button, label, picture, {}, place, access};
}

constexpr part_row text_entry_part(window_part role, std::string_view label, rect place,
                                   control_access access)
{
    return {role, part_kind::text_entry, label, {}, {}, place, access};
}

inline constexpr extent window_size{400, 225};
inline constexpr std::string_view window_icon = "guanji.ico";
// Colours as 0xRRGGBB.
inline constexpr unsigned background_colour = 0xFFFFFF;
inline constexpr unsigned entry_text_colour = 0x000716;
// What a button without its picture looks like, so that it still shows where it is.
inline constexpr unsigned missing_picture_fill = 0xE4E7EC;
inline constexpr unsigned missing_picture_border = 0x9AA1AC;

// Every part of the window, in the order they are made; each lies above those made before it.
// The canvas, a white area under all of them, comes first. Tab goes from the hours to the
// minutes, the set button, the status line, then the close and minimise buttons, left to right
// as they sit in the corner; the button that does nothing is left out, and its name says so.
// This is the one list of the window's parts: both front ends build the window by walking it.
inline constexpr std::array window_parts{
    canvas_picture_part(window_part::title, "image_1", "image_1.png", {200, 14}),
    image_button_part(window_part::set_button, "button_1", "button_1.png", {140, 125, 121, 33},
                      {3, accessible_names::set_button, accessible_descriptions::set_button}),
    canvas_picture_part(window_part::hours_frame, "entry_bg_1", "entry_1.png", {97.5, 85}),
    text_entry_part(window_part::hours_entry, "entry_1", {69, 67, 57, 34},
                    {1, accessible_names::hours_entry, no_description}),
    canvas_picture_part(window_part::minutes_frame, "entry_bg_2", "entry_2.png", {247.5, 85}),
    text_entry_part(window_part::minutes_entry, "entry_2", {219, 67, 57, 34},
                    {2, accessible_names::minutes_entry, no_description}),
    canvas_picture_part(window_part::hours_unit, "image_2", "image_2.png", {174, 85}),
    canvas_picture_part(window_part::minutes_unit, "image_3", "image_3.png", {324, 85}),
    image_button_part(window_part::inert_button, "button_2", "button_2.png", {49, 8, 12, 12},
                      {not_reached_by_tab, accessible_names::inert_button, no_description}),
    image_button_part(window_part::minimise_button, "button_3", "button_3.png", {29, 8, 12, 12},
                      {6, accessible_names::minimise_button, no_description}),
    image_button_part(window_part::close_button, "button_4", "button_4.png", {9, 8, 12, 12},
                      {5, accessible_names::close_button, accessible_descriptions::close_button}),
    canvas_picture_part(window_part::status_frame, "entry_bg_3", "entry_3.png", {200, 199}),
    text_entry_part(window_part::status_line, "entry_3", {6, 180, 388, 36},
                    {4, accessible_names::status_line, accessible_descriptions::status_line}),
};

// Where a part's row stands in window_parts.
constexpr std::size_t part_index(window_part role)
{
    std::size_t index = 0;
    while (window_parts[index].role != role)
        ++index;
    return index;
}

constexpr const part_row &row_of(window_part role)
{
    return window_parts[part_index(role)];
}

constexpr bool is_control(const part_row &row)
{
    return row.kind != part_kind::canvas_picture;
}

// How many rows are of a kind, and how many have a picture.
constexpr std::size_t count_of(part_kind kind)
{
    std::size_t count = 0;
    for (const part_row &row : window_parts)
        count += row.kind == kind ? 1 : 0;
    return count;
}

inline constexpr std::size_t control_count =
    window_parts.size() - count_of(part_kind::canvas_picture);
inline constexpr std::size_t picture_count = window_parts.size() - count_of(part_kind::text_entry);

// Every row's picture, in the order of the rows, for a front end that reads them all at once.
constexpr std::array<std::string_view, picture_count> all_pictures()
{
    std::array<std::string_view, picture_count> pictures{};
    std::size_t next = 0;
    for (const part_row &row : window_parts)
        if (!row.picture.empty())
            pictures[next++] = row.picture;
    return pictures;
}
inline constexpr std::array<std::string_view, picture_count> window_pictures = all_pictures();

// The picture's rendering at twice its size, for screens scaled to 150 % or more: "@2x" before
// the file name's extension.
std::string high_density_name(std::string_view picture);

// Where the window goes to sit in the middle of a screen of the given size. Fractions are dropped
// toward zero; on a screen smaller than the window the offset is negative and stays so.
whole_point window_offsets(extent screen);

// The top-left corner of a picture drawn centred on a point; half pixels are rounded up.
whole_point picture_top_left(point centre, extent picture);
