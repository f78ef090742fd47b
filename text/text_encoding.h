#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of well-formed UTF-8, a byte-order mark at its start left out; empty when the bytes
// are not UTF-8 (overlong forms, surrogates and code points past U+10FFFF included).
std::optional<std::u16string> decode_utf8(std::string_view bytes);

// The same, with every byte that is not part of well-formed UTF-8 read as U+FFFD.
std::u16string decode_utf8_replacing(std::string_view bytes);

// The text of UTF-16 that starts with a byte-order mark, little endian (FF FE) or big endian
// (FE FF), as Windows Notepad saves "Unicode" text; the mark is left out and a last odd byte reads
// as U+FFFD. Empty when the bytes start with no such mark.
std::optional<std::u16string> decode_marked_utf16(std::string_view bytes);

// UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_bytes(std::u16string_view text);

// ASCII text as bytes; every character the program writes to a file is ASCII.
std::string ascii_bytes(std::u16string_view text);
