/*
 * Converts between CP932 and UTF-8 through iconv, and walks CP932 byte strings character by
 * character. CharLength decides each step, so searches, case mapping and cutting never treat a
 * trail byte as a character. A UTF-8 validator serves IsUtf8 and ShowableUtf8. Strict conversions
 * give nullopt on any bad sequence, while the display forms put U+FFFD or "?" in its place.
 */
#include "platform/text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace platform::text {

namespace {

// One conversion through iconv. `replace` decides what an invalid or unconvertible input
// sequence becomes; without it the conversion fails.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in,
                                   const char* replace, std::size_t invalidStep) {
    // iconv_open reports an unknown or unsupported pair of encodings as (iconv_t)-1.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // The buffer holds one chunk of output. When it fills, iconv reports E2BIG and the loop drains
    // it and goes on.
    std::vector<char> buf(in.size() * 4 + 16);
    char* inp = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    bool ok = true;
    while (inLeft > 0) {
        char* outp = buf.data();
        std::size_t outLeft = buf.size();
        std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        // What iconv wrote before it stopped is kept, whatever the outcome.
        out.append(buf.data(), static_cast<std::size_t>(outp - buf.data()));
        if (r != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut at the end).
        if (!replace) {
            ok = false;
            break;
        }
        out += replace;
        // Non-UTF-8 input skips invalidStep bytes, never past the end; every caller here passes 1.
        std::size_t step = std::min(inLeft, invalidStep);
        if (from == std::string_view("UTF-8")) {
            // Skip one whole UTF-8 character.
            unsigned char b = static_cast<unsigned char>(*inp);
            // The lead byte gives the step: 0xE3 gives 3, and a stray continuation byte gives 1.
            step = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            step = std::min(step, inLeft);
        }
        inp += step;
        inLeft -= step;
    }
    if (ok) {
        char* outp = buf.data();
        std::size_t outLeft = buf.size();
        // A call with null input writes any closing state sequence; this runs only after a
        // successful conversion.
        iconv(cd, nullptr, nullptr, &outp, &outLeft);
        out.append(buf.data(), static_cast<std::size_t>(outp - buf.data()));
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::size_t CharLength(std::string_view s, std::size_t i) {
    // "\x82" alone gives 1, "\x82\xA0" gives 2, and an index past the end gives 1.
    if (i < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) return 2;
    return 1;
}

std::optional<std::string> Cp932ToUtf8Strict(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932, nullptr, 1);
}

std::string Cp932ToUtf8(std::string_view cp932) {
    auto r = Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", 1);
    // With a replacement, only a failed iconv_open gives nullopt, which shows here as an empty
    // string.
    return r ? *r : std::string();
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, nullptr, 1);
}

namespace {

// The length of the well-formed UTF-8 character at s[i], or 0 when none starts there.
std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
    // `at` does no bounds check; the length check below runs before any trail byte is read.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    if (b < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms, and 0x80-0xBF start nothing, so these bytes
    // give 0.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;   // no overlong form
        if (b == 0xED) high = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;   // no overlong form
        if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // E0 80 80 fails because 0x80 < 0xA0; ED A0 80, a surrogate, fails because 0xA0 > 0x9F.
    if (i + length > s.size() || at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = Utf8CharLength(s, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string ShowableUtf8(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = Utf8CharLength(s, i);
        if (length > 0) {
            out.append(s.substr(i, length));
            i += length;
            continue;
        }
        // A byte that starts no well-formed character is shown alone, and the scan resumes at the
        // next byte.
        const auto b = static_cast<unsigned char>(s[i++]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string Sjis(std::string_view utf8) {
    auto r = Convert("CP932", "UTF-8", utf8, "?", 1);
    return r ? *r : std::string();
}

std::size_t FindChar(std::string_view s, char c, std::size_t from) {
    // The walk always starts at 0, even when from is larger, because only a walk from the start
    // knows where characters begin. As a result, the trail byte of "\x83\x5C" never matches '\\'.
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        if (i >= from && s[i] == c && CharLength(s, i) == 1) return i;
    }
    return std::string_view::npos;
}

std::size_t FindLastChar(std::string_view s, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        // Every match overwrites the previous one, so the whole string is scanned.
        if (s[i] == c && CharLength(s, i) == 1) found = i;
    }
    return found;
}

std::size_t FindText(std::string_view s, std::string_view needle, std::size_t from) {
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        if (i >= from && s.substr(i, needle.size()) == needle) return i;
    }
    // An empty needle that the loop did not reach matches at the end: FindText("ab", "", 2) gives
    // 2.
    if (needle.empty() && from <= s.size()) return s.size();
    return std::string_view::npos;
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); i += CharLength(out, i)) {
        // A lowercase letter used as a trail byte stays as it is.
        if (CharLength(out, i) == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = out[i] - 'a' + 'A';
    }
    return out;
}

std::string_view CutToBytes(std::string_view s, std::size_t maxBytes) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = CharLength(s, i);
        // "a\x82\xA0" with maxBytes 2 gives "a", because the pair would end at byte 3.
        if (i + n > maxBytes) break;
        i += n;
        end = i;
    }
    return s.substr(0, end);
}

bool EndsWithChar(std::string_view s, char c) {
    std::size_t last = std::string_view::npos;
    // The walk finds where the last character begins; a final trail byte belongs to a pair.
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) last = i;
    return last != std::string_view::npos && CharLength(s, last) == 1 && s[last] == c;
}

}  // namespace platform::text
