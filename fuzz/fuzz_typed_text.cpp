// libFuzzer target over whatever a user can type into the three entries and whatever a settings
// file can hold. Each input is taken as UTF-8 text, and once more as raw UTF-16 so that lone
// surrogates, which UTF-8 cannot carry but a text field can, are covered too. The text goes
// through the number reading, one turn of the status line, the set arithmetic and the settings
// text, and every property that must always hold is checked; a broken one aborts with its name.

#include "countdown/line_selection.h"
#include "countdown/set_action.h"
#include "countdown/status_line.h"
#include "settings/settings_file.h"
#include "text/decimal_text.h"
#include "text/text_encoding.h"
#include "text/utf16.h"
#include "text/whole_number.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace
{

// Wide enough for 3600 times any 64-bit number, so the arithmetic checks cannot overflow.
using wide = __int128;

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

void require(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken property: %s\n", property);
    std::abort();
}

std::int64_t clamped(wide value)
{
    return value > largest ? largest : value < smallest ? smallest : std::int64_t(value);
}

bool is_ascii_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The whole-number rules, written afresh for ASCII text as the README gives them: white space
// around, an optional sign, digits with single underscores between them. The value comes from
// strtoll, which clamps to the 64-bit range the same way.
std::optional<std::int64_t> ascii_whole_number(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_ascii_space(text[begin]))
        ++begin;
    while (end > begin && is_ascii_space(text[end - 1]))
        --end;

    std::string plain;
    if (begin < end && (text[begin] == '+' || text[begin] == '-'))
        plain += text[begin++];
    if (begin == end)
        return std::nullopt;
    for (std::size_t i = begin; i < end; ++i) {
        const bool joins_digits = text[i] == '_' && i > begin && is_ascii_digit(text[i - 1]) &&
                                  i + 1 < end && is_ascii_digit(text[i + 1]);
        if (joins_digits)
            continue;
        if (!is_ascii_digit(text[i]))
            return std::nullopt;
        plain += text[i];
    }
    return std::strtoll(plain.c_str(), nullptr, 10);
}

// Zeros of decimal scripts; the digits of each follow their zero. The last two lie outside the
// Basic Multilingual Plane.
constexpr char32_t script_zeros[] = {0x0660, 0x06F0, 0x0966,  0x09E6, 0x0E50,
                                     0x1040, 0xFF10, 0x1D7CE, 0x104A0};

// The text with every ASCII digit written in the script whose zero is given.
std::u16string in_script(const std::u16string &text, char32_t zero)
{
    std::u16string written;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            written += c;
            continue;
        }
        const char32_t digit = zero + char32_t(c - u'0');
        if (digit < 0x10000) {
            written += char16_t(digit);
        } else {
            written += char16_t(0xD800 + ((digit - 0x10000) >> 10));
            written += char16_t(0xDC00 + ((digit - 0x10000) & 0x3FF));
        }
    }
    return written;
}

// The number a status line shows: its text without the count suffix, read as a whole number.
std::optional<std::int64_t> shown_number(const std::u16string &line)
{
    std::u16string count;
    std::size_t from = 0;
    for (std::size_t at = line.find(countdown_suffix); at != std::u16string::npos;
         at = line.find(countdown_suffix, from)) {
        count += line.substr(from, at - from);
        from = at + countdown_suffix.size();
    }
    return read_whole_number(count + line.substr(from));
}

void check_reading(const std::u16string &text, char32_t zero)
{
    const std::optional<std::int64_t> value = read_whole_number(text);
    require(read_whole_number(in_script(text, zero)) == value,
            "a number reads the same in every script's digits");
    require(read_whole_number(u"\u3000" + text + u"\u00a0\t") == value,
            "white space around a number is ignored");
    if (value)
        require(read_whole_number(decimal_text(*value)) == value,
                "a number read back from its plain form is the same");
}

// Plain ASCII text reads as the rules above say.
void check_ascii_reading(const std::string &bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        require(read_whole_number(std::u16string(bytes.begin(), bytes.end())) ==
                    ascii_whole_number(bytes),
                "ASCII text reads as the whole-number rules say");
}

// Where the user's cursor and selection go when a turn rewrites the line: always within the new
// text, and a whole-line selection stays whole.
void check_selection_after_rewrite(const std::u16string &line, const std::u16string &new_text)
{
    const std::size_t places[] = {0, line.size() / 3, line.size() / 2, line.size()};
    for (const std::size_t anchor : places)
        for (const std::size_t cursor : places) {
            const line_selection after = selection_after_rewrite(line, new_text, {anchor, cursor});
            require(after.anchor <= new_text.size() && after.cursor <= new_text.size(),
                    "the cursor and selection stay within the rewritten line");
        }
    if (!line.empty())
        require(selection_after_rewrite(line, new_text, {0, line.size()}) ==
                    line_selection{0, new_text.size()},
                "a whole-line selection stays whole");
}

// One turn of the countdown over any text in the status line.
void check_turn(const std::u16string &line)
{
    if (!line.empty()) {
        const turn_decision asked_before = decide_turn(line, line);
        require(!asked_before.shut_down && !asked_before.new_text,
                "the text a count asked with is left alone");
    }
    const turn_decision turn = decide_turn(line);
    const std::optional<std::int64_t> shown = shown_number(line);
    require(count_runs_after(turn) == (shown && *shown > 0),
            "a count runs after a turn exactly when the turn counted a number down");
    if (turn.shut_down) {
        require(!turn.new_text, "a shutdown leaves the line as it is");
        require(shown == 0, "a shutdown only for a number of zero");
        return;
    }
    require(shown != 0, "a number of zero shuts down");
    if (turn.new_text)
        check_selection_after_rewrite(line, *turn.new_text);
    if (!turn.new_text) {
        require(line == idle_text || line == shutdown_failed_text,
                "only the idle text and the failure text are left alone");
        return;
    }
    if (line.empty()) {
        require(*turn.new_text == idle_text, "an empty line gets the idle text");
        return;
    }
    if (!shown || *shown < 0) {
        require(*turn.new_text == bad_count_text,
                "a line without a number, or with a negative one, gets the bad count");
        return;
    }
    require(*turn.new_text == countdown_text(*shown - 1),
            "a count above zero always goes down by exactly one");
}

// A count shown, counted down and stored, and a whole number of minutes through the entries.
void check_count(std::int64_t seconds)
{
    const std::u16string text = countdown_text(seconds);
    const std::size_t number_length = text.size() - countdown_suffix.size();
    require(text.substr(number_length) == countdown_suffix &&
                read_whole_number(text.substr(0, number_length)) == seconds,
            "countdown_text(n) reads back as n");
    const turn_decision turn = decide_turn(text);
    if (seconds > 0)
        require(!turn.shut_down && turn.new_text == countdown_text(seconds - 1),
                "a count above zero always goes down by exactly one");
    else if (seconds == 0)
        require(turn.shut_down && !turn.new_text, "a count of zero shuts down");
    else
        require(!turn.shut_down && turn.new_text == bad_count_text, "a negative count is a typo");

    require(parse_settings(settings_text(seconds)) == seconds, "a saved duration reads back");

    const auto [hours, minutes] = hours_minutes(seconds);
    const wide whole = wide(hours) * 3600 + wide(minutes) * 60;
    require(minutes >= 0 && minutes < 60 && whole <= seconds && seconds < whole + 60,
            "hours and minutes are the duration rounded down to a whole minute");

    const std::int64_t whole_minutes = seconds / 60 * 60;
    const auto [shown_hours, shown_minutes] =
        hours_minutes(parse_settings(settings_text(whole_minutes)).value_or(0));
    require(seconds_from_entries(decimal_text(shown_hours), decimal_text(shown_minutes)) ==
                whole_minutes,
            "every whole number of minutes comes back through the settings text and the entries");
}

// The hours before the first line end, the minutes after it.
void check_entries(const std::u16string &text)
{
    const std::size_t line_end = text.find(u'\n');
    const std::u16string hours = text.substr(0, line_end);
    const std::u16string minutes =
        line_end == std::u16string::npos ? std::u16string() : text.substr(line_end + 1);
    const wide h = read_whole_number(hours).value_or(0);
    const wide m = read_whole_number(minutes).value_or(0);
    const std::int64_t seconds = clamped(3600 * h + 60 * m);
    require(seconds_from_entries(hours, minutes) == seconds,
            "the set button gives 3600 h + 60 m seconds, clamped to 64 bits");

    const set_outcome set = decide_set(hours, minutes);
    if (seconds > 0)
        require(set.status_text == countdown_text(seconds) && set.stored_seconds == seconds,
                "a set of more than no time shows the count and stores it");
    else
        require(set.status_text == bad_count_text && !set.stored_seconds,
                "a set of no time shows the bad count and stores nothing");
    require(!decide_turn(set.status_text).shut_down, "the turn after a set never shuts down");
}

void check_settings(const std::u16string &file_text, std::int64_t seconds)
{
    const std::optional<std::int64_t> stored = parse_settings(file_text);
    if (stored)
        check_count(*stored);
    require(parse_settings(file_text + u'\n' + settings_text(seconds)) == seconds,
            "the last time= piece of a file is the one that counts");
}

void check_text(const std::u16string &text, std::int64_t seconds)
{
    const char32_t zero = script_zeros[std::size_t(seconds) % std::size(script_zeros)];
    check_reading(text, zero);
    check_turn(text);
    check_entries(text);
    check_settings(text, seconds);
    if (const std::optional<std::int64_t> typed = read_whole_number(text))
        check_count(*typed);
}

// The first eight bytes as a number, so that the fuzzer reaches every 64-bit value directly.
std::int64_t number_from(const std::uint8_t *data, std::size_t size)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, std::min(size, sizeof bits));
    return std::int64_t(bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::int64_t seconds = number_from(data, size);
    check_count(seconds);
    check_ascii_reading(bytes);
    check_text(decode_utf8_replacing(bytes), seconds);

    std::u16string utf16(size / 2, u'\0');
    std::memcpy(utf16.data(), data, utf16.size() * sizeof(char16_t));
    check_text(utf16, seconds);
    return 0;
}
