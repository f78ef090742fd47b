/*
 * Converts UTF-8 and marked UTF-16 bytes to UTF-16 text, and text back to UTF-8 or single bytes.
 * Both UTF-8 decoders share decode, which takes one code point at a time from first_code_point and
 * hands it to append_utf16; they differ only in what a malformed byte does. utf8_bytes goes the
 * other way through append_utf8. No state is kept between calls.
 */
#include "text_encoding.h"

#include "text/utf16.h"

#include <utility>

namespace
{

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16_little_endian_mark = "\xFF\xFE";
constexpr std::string_view utf16_big_endian_mark = "\xFE\xFF";
constexpr char32_t replacement_character = 0xFFFD;

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts and the lowest code point it may stand for.
struct sequence_shape {
    std::size_t length;
    // A smaller code point would be an overlong form, which first_code_point refuses.
    char32_t lowest;
};

std::optional<sequence_shape> shape_of(unsigned char lead)
{
    if (lead < 0x80)
        return sequence_shape{1, 0};
    if ((lead & 0xE0) == 0xC0)
        return sequence_shape{2, 0x80};
    if ((lead & 0xF0) == 0xE0)
        return sequence_shape{3, 0x800};
    if ((lead & 0xF8) == 0xF0)
        return sequence_shape{4, 0x10000};
    // Continuation bytes, 0x80 to 0xBF, and bytes from 0xF8 up start no sequence.
    return std::nullopt;
}

void append_utf16(std::u16string &text, char32_t c)
{
    if (c < 0x10000) {
        text += char16_t(c);
        return;
    }
    // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, which gives D83D DE00.
    c -= 0x10000;
    text += char16_t(0xD800 + (c >> 10));
    text += char16_t(0xDC00 + (c & 0x3FF));
}

void append_utf8(std::string &bytes, char32_t c)
{
    if (c < 0x80) {
        bytes += char(c);
        return;
    }
    const std::size_t length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    // Indexed by length; entries 0 and 1 are never used, as one-byte characters have returned
    // above.
    const unsigned char lead_marks[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // U+20AC takes three bytes: E0 | 2 is E2, and the loop adds 82 and AC.
    bytes += char(lead_marks[length] | (c >> (6 * (length - 1))));
    for (std::size_t k = length - 1; k > 0; --k)
        bytes += char(0x80 | ((c >> (6 * (k - 1))) & 0x3F));
}

// The code point of the well-formed UTF-8 sequence at the start of the bytes, with its length.
std::optional<std::pair<char32_t, std::size_t>> first_code_point(std::string_view bytes)
{
    // The bytes must not be empty; the loop in decode sees to that.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::optional<sequence_shape> shape = shape_of(lead);
    if (!shape || shape->length > bytes.size())
        return std::nullopt;
    // Keeps the lead byte's payload: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t c = shape->length == 1 ? lead : lead & (0x3F >> (shape->length - 1));
    for (std::size_t k = 1; k < shape->length; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        if (!is_continuation(byte))
            return std::nullopt;
        c = (c << 6) | (byte & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // C0 80, for example, decodes to 0, below the 0x80 that two bytes start at.
    if (c < shape->lowest || c > 0x10FFFF || surrogate)
        return std::nullopt;
    return std::pair(c, shape->length);
}

// Decodes the bytes; a byte that starts no well-formed sequence ends the decoding, or is
// replaced by U+FFFD when replace is set.
std::optional<std::u16string> decode(std::string_view bytes, bool replace)
{
    if (bytes.substr(0, byte_order_mark.size()) == byte_order_mark)
        bytes.remove_prefix(byte_order_mark.size());

    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto decoded = first_code_point(bytes);
        if (!decoded && !replace)
            return std::nullopt;
        append_utf16(text, decoded ? decoded->first : replacement_character);
        // Skips one byte only, so a valid character right after a bad byte is not lost; a cut-off
        // E2 82 gives two U+FFFD.
        bytes.remove_prefix(decoded ? decoded->second : 1);
    }
    return text;
}

} // namespace

std::optional<std::u16string> decode_utf8(std::string_view bytes)
{
    return decode(bytes, false);
}

std::u16string decode_utf8_replacing(std::string_view bytes)
{
    // With replace set, decode never returns nullopt, so there is a value to take.
    return *decode(bytes, true);
}

std::optional<std::u16string> decode_marked_utf16(std::string_view bytes)
{
    // Input shorter than two bytes gives a shorter substr, which equals neither mark.
    const bool little_endian = bytes.substr(0, 2) == utf16_little_endian_mark;
    if (!little_endian && bytes.substr(0, 2) != utf16_big_endian_mark)
        return std::nullopt;
    bytes.remove_prefix(2);

    std::u16string text;
    text.reserve(bytes.size() / 2 + 1);
    // Surrogates are passed on unchecked, so the text may hold unpaired ones.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        text += little_endian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
    }
    // An odd last byte is half a unit and becomes U+FFFD; the extra 1 in reserve is for it.
    if (bytes.size() % 2 != 0)
        text += char16_t(replacement_character);
    return text;
}

std::string utf8_bytes(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : code_points(text)) {
        // A lone surrogate has no UTF-8 form, so it is written as U+FFFD, bytes EF BF BD.
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        append_utf8(bytes, surrogate ? replacement_character : c);
    }
    return bytes;
}

std::string ascii_bytes(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    // The text has to be ASCII already: the cast keeps only the low eight bits of each unit.
    for (const char16_t c : text)
        bytes += static_cast<char>(c);
    return bytes;
}
