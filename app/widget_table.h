#pragma once

#include "app/accessible_names.h"

#include <algorithm>
#include <array>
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

// A picture drawn on the canvas at its own size, centred on a point.
struct canvas_picture_row {
    std::string_view name;
    std::string_view picture;
    point centre;
};

// A flat, borderless button that shows a picture and fills its place.
struct image_button_row {
    std::string_view name;
    std::string_view picture;
    rect place;
    control_access access;
};

// A borderless single-line text field. Every entry takes typing, so Tab reaches each one.
struct text_entry_row {
    std::string_view name;
    rect place;
    control_access access;
};

inline constexpr extent window_size{400, 225};
inline constexpr std::string_view window_icon = "guanji.ico";
// Colours as 0xRRGGBB.
inline constexpr unsigned background_colour = 0xFFFFFF;
inline constexpr unsigned entry_text_colour = 0x000716;
// What a button without its picture looks like, so that it still shows where it is.
inline constexpr unsigned missing_picture_fill = 0xE4E7EC;
inline constexpr unsigned missing_picture_border = 0x9AA1AC;

// The widgets in the order they are made; each lies above those made before it. The canvas, a
// white area under all of them, comes first. Tab goes from the hours to the minutes, the set
// button, the status line, then the close and minimise buttons, left to right as they sit in the
// corner; the button that does nothing is left out, and its name says so.
namespace widget_table
{
inline constexpr canvas_picture_row image_1{"image_1", "image_1.png", {200, 14}};
inline constexpr image_button_row button_1{
    "button_1",
    "button_1.png",
    {140, 125, 121, 33},
    {3, accessible_names::button_1, accessible_descriptions::button_1}};
inline constexpr canvas_picture_row entry_bg_1{"entry_bg_1", "entry_1.png", {97.5, 85}};
inline constexpr text_entry_row entry_1{
    "entry_1", {69, 67, 57, 34}, {1, accessible_names::entry_1, no_description}};
inline constexpr canvas_picture_row entry_bg_2{"entry_bg_2", "entry_2.png", {247.5, 85}};
inline constexpr text_entry_row entry_2{
    "entry_2", {219, 67, 57, 34}, {2, accessible_names::entry_2, no_description}};
inline constexpr canvas_picture_row image_2{"image_2", "image_2.png", {174, 85}};
inline constexpr canvas_picture_row image_3{"image_3", "image_3.png", {324, 85}};
inline constexpr image_button_row button_2{
    "button_2",
    "button_2.png",
    {49, 8, 12, 12},
    {not_reached_by_tab, accessible_names::button_2, no_description}};
inline constexpr image_button_row button_3{
    "button_3", "button_3.png", {29, 8, 12, 12}, {6, accessible_names::button_3, no_description}};
inline constexpr image_button_row button_4{
    "button_4",
    "button_4.png",
    {9, 8, 12, 12},
    {5, accessible_names::button_4, accessible_descriptions::button_4}};
inline constexpr canvas_picture_row entry_bg_3{"entry_bg_3", "entry_3.png", {200, 199}};
inline constexpr text_entry_row entry_3{
    "entry_3", {6, 180, 388, 36}, {4, accessible_names::entry_3, accessible_descriptions::entry_3}};

// Every row's picture, in the order of the rows, for a front end that reads them all at once.
inline constexpr std::array<std::string_view, 10> pictures = {
    image_1.picture, button_1.picture, entry_bg_1.picture, entry_bg_2.picture, image_2.picture,
    image_3.picture, button_2.picture, button_3.picture,   button_4.picture,   entry_bg_3.picture};

} // namespace widget_table

// Where the window goes to sit in the middle of a screen of the given size. Fractions are dropped
// toward zero; on a screen smaller than the window the offset is negative and stays so.
whole_point window_offsets(extent screen);

// The top-left corner of a picture drawn centred on a point; half pixels are rounded up.
whole_point picture_top_left(point centre, extent picture);
