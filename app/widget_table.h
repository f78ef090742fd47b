#pragma once

#include <string_view>

// The window as both front ends draw it: its size and colours, and its widgets with their
// pictures and places, in pixels of a screen at 100 %.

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
};

// A borderless single-line text field.
struct text_entry_row {
    std::string_view name;
    rect place;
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
// white area under all of them, comes first.
namespace widget_table
{
inline constexpr canvas_picture_row image_1{"image_1", "image_1.png", {200, 14}};
inline constexpr image_button_row button_1{"button_1", "button_1.png", {140, 125, 121, 33}};
inline constexpr canvas_picture_row entry_bg_1{"entry_bg_1", "entry_1.png", {97.5, 85}};
inline constexpr text_entry_row entry_1{"entry_1", {69, 67, 57, 34}};
inline constexpr canvas_picture_row entry_bg_2{"entry_bg_2", "entry_2.png", {247.5, 85}};
inline constexpr text_entry_row entry_2{"entry_2", {219, 67, 57, 34}};
inline constexpr canvas_picture_row image_2{"image_2", "image_2.png", {174, 85}};
inline constexpr canvas_picture_row image_3{"image_3", "image_3.png", {324, 85}};
inline constexpr image_button_row button_2{"button_2", "button_2.png", {49, 8, 12, 12}};
inline constexpr image_button_row button_3{"button_3", "button_3.png", {29, 8, 12, 12}};
inline constexpr image_button_row button_4{"button_4", "button_4.png", {9, 8, 12, 12}};
inline constexpr canvas_picture_row entry_bg_3{"entry_bg_3", "entry_3.png", {200, 199}};
inline constexpr text_entry_row entry_3{"entry_3", {6, 180, 388, 36}};
} // namespace widget_table

// Where the window goes to sit in the middle of a screen of the given size. Fractions are dropped
// toward zero; on a screen smaller than the window the offset is negative and stays so.
whole_point window_offsets(extent screen);

// The top-left corner of a picture drawn centred on a point; half pixels are rounded up.
whole_point picture_top_left(point centre, extent picture);
