/*
 * Computes whole-pixel positions and the file names of double-size pictures.
 */
#include "widget_table.h"

#include <cmath>

whole_point window_offsets(extent screen)
{
    // Integer division in C++ truncates toward zero, as the offsets need.
    return {(screen.width - window_size.width) / 2, (screen.height - window_size.height) / 2};
}

whole_point picture_top_left(point centre, extent picture)
{
    // A centre of 97.5 and a width of 60 give 68; floor, unlike a cast, also rounds negative
    // positions downward.
    return {int(std::floor(centre.x - picture.width / 2.0 + 0.5)),
            int(std::floor(centre.y - picture.height / 2.0 + 0.5))};
}

std::string high_density_name(std::string_view picture)
{
    const std::size_t dot = picture.rfind('.');
    // Without a dot, npos makes this the whole name.
    std::string name(picture.substr(0, dot));
    name += "@2x";
    if (dot != std::string_view::npos)
        name += picture.substr(dot);
    return name;
}
