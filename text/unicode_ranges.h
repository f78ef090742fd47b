#pragma once

// The shapes of the generated Unicode tables in unicode_tables.h.

struct digit_run {
    char32_t first;
    char32_t last;
    int first_value;
};

struct code_point_range {
    char32_t first;
    char32_t last;
};
