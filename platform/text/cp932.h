// Shift-JIS (Windows code page 932) text.
//
// Model strings are byte strings holding CP932 exactly as the files hold them. These helpers
// convert at the edges (Qt, file-system paths, fonts) and work on CP932 bytes without ever
// treating the second byte of a double-byte character as a character of its own: 0x5C ("\"),
// 0x7C ("|") and ASCII letters occur as trail bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// True for a CP932 lead byte (0x81-0x9F, 0xE0-0xFC): the byte and the next one form one character.
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length in bytes of the character that starts at s[i]: 2 for a lead byte followed by a byte,
// else 1. A lead byte at the very end counts as one byte.
std::size_t CharLength(std::string_view s, std::size_t i);

// CP932 -> UTF-8. Strict: nullopt when the bytes are not valid CP932.
std::optional<std::string> Cp932ToUtf8Strict(std::string_view cp932);
// CP932 -> UTF-8 for display: undecodable bytes become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
// UTF-8 -> CP932. nullopt when the text holds a character that CP932 cannot hold.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
// UTF-8 literal -> CP932 for texts known to be representable (the system's own Japanese
// texts written in the source). A character CP932 lacks becomes "?".
std::string Sjis(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing above
// U+10FFFF), as a file-system path of the suite must be.
bool IsUtf8(std::string_view s);
// The bytes for a message: well-formed UTF-8 as it is, each byte of anything else as "\xNN".
std::string ShowableUtf8(std::string_view s);

// Byte searches that step over double-byte characters. npos when not found.
std::size_t FindChar(std::string_view s, char c, std::size_t from = 0);
std::size_t FindLastChar(std::string_view s, char c);
// First occurrence of `needle` that starts on a character boundary.
std::size_t FindText(std::string_view s, std::string_view needle, std::size_t from = 0);

// Upper-cases ASCII letters; double-byte characters (and their trail bytes) stay as they are.
std::string ToUpper(std::string_view s);

// The longest prefix of `s` of at most `maxBytes` bytes that does not cut a double-byte
// character in half.
std::string_view CutToBytes(std::string_view s, std::size_t maxBytes);

// True when the last character of `s` is a single-byte character equal to `c`.
bool EndsWithChar(std::string_view s, char c);

}  // namespace platform::text
