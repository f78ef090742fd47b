/*
 * Checks the table of window parts that the user interfaces are built from, and the helpers that
 * work on it. The first two tests walk window_parts itself, so a row added or moved there is
 * checked without a change here. The other two give made-up input to high_density_name and
 * sort_into_tab_order.
 */
#include "core_test.h"

#include "app/widget_table.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

TEST_CASE("the controls form one unbroken round of Tab, and each has a name")
{
    std::vector<tab_position> round;
    for (const part_row &row : window_parts) {
        if (!is_control(row))
            continue;
        CAPTURE(row.label);
        CHECK_FALSE(row.access.name.empty());
        // The Win32 entries are tab stops whatever the table says.
        if (row.kind == part_kind::text_entry)
            CHECK(row.access.tab != not_reached_by_tab);
        if (row.access.tab != not_reached_by_tab)
            round.push_back(row.access.tab);
    }
    // A position given twice leaves the order between two controls to chance; a position left
    // out is a row whose place was lost.
    std::sort(round.begin(), round.end());
    // Once sorted, the positions must read 1, 2, 3 and so on. A repeat such as 1, 2, 2 fails at
    // the third place, and a gap such as 1, 3 at the second.
    for (std::size_t index = 0; index < round.size(); ++index)
        CHECK(round[index] == tab_position(index + 1));
}

TEST_CASE("each part has one row, with a label of its own and what its kind needs")
{
    // Rows have to stand in the order that part_index gives their roles, since a role's index is
    // also its row's place in the table.
    for (std::size_t index = 0; index < window_parts.size(); ++index) {
        const part_row &row = window_parts[index];
        CAPTURE(row.label);
        CHECK(part_index(row.role) == index);
        // Compares addresses: row_of has to return the table's own row, not an equal one
        // elsewhere.
        CHECK(&row_of(row.role) == &row);
        // Starts behind the current row, so each pair of labels is compared once and no row with
        // itself.
        for (std::size_t other = index + 1; other < window_parts.size(); ++other)
            CHECK(window_parts[other].label != row.label);
        // Both sides are true or both false: a text entry has no picture, and every other kind
        // must have one.
        CHECK(row.picture.empty() == (row.kind == part_kind::text_entry));
        if (is_control(row))
            CHECK(row.place.width * row.place.height > 0);
    }
    // Every picture once, in the order of the rows.
    CHECK(window_pictures.front() == row_of(window_part::title).picture);
    CHECK(window_pictures.back() == row_of(window_part::status_frame).picture);
    // A set drops repeats, so equal sizes mean that no picture is listed twice.
    CHECK(std::set<std::string_view>(window_pictures.begin(), window_pictures.end()).size() ==
          window_pictures.size());
}

TEST_CASE("a picture's rendering at twice its size has @2x before its extension")
{
    // Only the last dot starts the extension, so "entry.bg.png" keeps its first one. A name
    // without a dot gets the mark at its end.
    CHECK(high_density_name("button_1.png") == "button_1@2x.png");
    CHECK(high_density_name("entry.bg.png") == "entry.bg@2x.png");
    CHECK(high_density_name("plain") == "plain@2x");
}

TEST_CASE("controls go into the order Tab reaches them, those it never reaches last")
{
    const control_access first{1, u"a", {}}, second{2, u"b", {}}, third{3, u"c", {}};
    const control_access left_out_1{not_reached_by_tab, u"x", {}};
    const control_access left_out_2{not_reached_by_tab, u"y", {}};
    struct control {
        const control_access *access;
    };
    // Starts as x, c, a, y, b. The two that Tab never reaches must also keep their order, x before
    // y, so the sort has to be stable for them.
    std::array<control, 5> order{{{&left_out_1}, {&third}, {&first}, {&left_out_2}, {&second}}};
    sort_into_tab_order(order.begin(), order.end());
    std::u16string names;
    for (const control &placed : order)
        names += placed.access->name;
    CHECK(names == u"abcxy");
}
