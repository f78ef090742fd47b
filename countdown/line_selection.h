#pragma once

#include <cstddef>
#include <string_view>

// The user's cursor and selection in the status line, as places between UTF-16 code units: the
// selection runs from anchor to cursor, either way round, and is empty when they are the same.
struct line_selection {
    std::size_t anchor = 0;
    std::size_t cursor = 0;

    friend bool operator==(const line_selection &a, const line_selection &b)
    {
        return a.anchor == b.anchor && a.cursor == b.cursor;
    }
};

// Where the cursor and selection go when the program rewrites the line from old_text to
// new_text, so that a turn takes nothing from what the user has in hand. A selection of the whole
// line stays whole. Otherwise each place keeps its distance from the count's digits: a place
// among the digits keeps its distance from their end, as a digit keeps its place value while the
// count shrinks (the cursor after the 6 of 600 stands after the 5 of 599, and at the start of 99),
// and a place before or after them keeps its distance from their start or end. The digits are the
// first run of decimal digits of any script, with single underscores between them, or an empty
// run at the start of a text without one.
line_selection selection_after_rewrite(std::u16string_view old_text, std::u16string_view new_text,
                                       line_selection before);
