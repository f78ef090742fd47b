#include "core_test.h"

#include "app/widget_table.h"

#include <algorithm>
#include <array>

namespace
{

struct named_access {
    std::string_view name;
    const control_access *access;
};

// Every control of the window: its buttons and entries.
constexpr std::array<named_access, 7> controls{{
    {widget_table::button_1.name, &widget_table::button_1.access},
    {widget_table::entry_1.name, &widget_table::entry_1.access},
    {widget_table::entry_2.name, &widget_table::entry_2.access},
    {widget_table::button_2.name, &widget_table::button_2.access},
    {widget_table::button_3.name, &widget_table::button_3.access},
    {widget_table::button_4.name, &widget_table::button_4.access},
    {widget_table::entry_3.name, &widget_table::entry_3.access},
}};

} // namespace

TEST_CASE("the controls form one unbroken round of Tab, and each has a name")
{
    std::vector<tab_position> round;
    for (const named_access &control : controls) {
        CAPTURE(control.name);
        CHECK_FALSE(control.access->name.empty());
        if (control.access->tab != not_reached_by_tab)
            round.push_back(control.access->tab);
    }
    // A position given twice leaves the order between two controls to chance; a position left
    // out is a row whose place was lost.
    std::sort(round.begin(), round.end());
    for (std::size_t index = 0; index < round.size(); ++index)
        CHECK(round[index] == tab_position(index + 1));
    // The Win32 entries are tab stops whatever the table says.
    for (const text_entry_row *entry :
         {&widget_table::entry_1, &widget_table::entry_2, &widget_table::entry_3}) {
        CAPTURE(entry->name);
        CHECK(entry->access.tab != not_reached_by_tab);
    }
}

TEST_CASE("controls go into the order Tab reaches them, those it never reaches last")
{
    const control_access first{1, u"a", {}}, second{2, u"b", {}}, third{3, u"c", {}};
    const control_access left_out_1{not_reached_by_tab, u"x", {}};
    const control_access left_out_2{not_reached_by_tab, u"y", {}};
    struct control {
        const control_access *access;
    };
    std::array<control, 5> order{{{&left_out_1}, {&third}, {&first}, {&left_out_2}, {&second}}};
    sort_into_tab_order(order.begin(), order.end());
    std::u16string names;
    for (const control &placed : order)
        names += placed.access->name;
    CHECK(names == u"abcxy");
}
