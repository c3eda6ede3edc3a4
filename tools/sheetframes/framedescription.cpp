/*
 * Turns a frame description into the bytes of a drawing file. Each line is split into words,
 * checked, and becomes one of three things: a change to the document's sheet size, a change to the
 * global comment font, or a line or comment object appended to page 0's object list. Parsing stops
 * at the first bad line, and its number goes into `error`. The global comment font is saved at the
 * start and put back before every return after parsing, so the editor's setting is the same after
 * the call as before it. Once every line is read, the document is written with WriteQX2 into an
 * in-memory file whose bytes are returned.
 */
#include "tools/sheetframes/framedescription.h"

#include <charconv>
#include <memory>
#include <sstream>
#include <vector>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "platform/text/cp932.h"

namespace {

// Repeated spaces give no empty words, and the last word keeps its inner and trailing spaces:
// Words("text 10 20 A B", 4) gives "text", "10", "20", "A B". A line with fewer words gives a
// shorter vector, which callers use to check the word count.
std::vector<std::string_view> Words(std::string_view line, std::size_t count) {
    // The first `count` - 1 words, then the rest of the line as the last one.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size() && words.size() + 1 < count) {
        while (at < line.size() && line[at] == ' ') ++at;
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    while (at < line.size() && line[at] == ' ') ++at;
    if (at < line.size()) words.push_back(line.substr(at));
    return words;
}

// The whole text must be one decimal integer within [low, high]. "12x" fails because ptr stops
// short of the end, and "" and "+5" fail because from_chars rejects them.
bool Number(std::string_view text, int& value, int low, int high) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// Reads `n` numbers starting at words[from], each limited to the 16-bit signed range.
bool Numbers(const std::vector<std::string_view>& words, std::size_t from, int* out, int n) {
    if (words.size() < from + n) return false;
    for (int i = 0; i < n; ++i)
        if (!Number(words[from + i], out[i], -32768, 32767)) return false;
    return true;
}

}  // namespace

std::string BuildFrameDrawing(std::string_view description, std::string& error) {
    const LOGFONT savedFont = CommentFontSettings;
    // A frame holds lines and comments only.
    CStandardDocServices services(kNoPartKind);
    CQarnDoc doc(services);
    CQarnObjList& objects = *doc.GetDataList(0);
    std::istringstream in{std::string(description)};
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        CommentFontSettings = savedFont;
        return std::string();
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        // Only the verb is needed here; each branch splits the line again with the word count it
        // expects.
        const std::vector<std::string_view> head = Words(line, 2);
        const std::string_view verb = head[0];
        if (verb == "sheet") {
            const auto words = Words(line, 4);
            int v[3] = {};
            // "sheet 2" selects a standard size, and "sheet 255 800 600" gives a user size of 800
            // by 600. Any other word count, or 255 without exactly two numbers, is refused.
            if (words.size() == 2 && Number(words[1], v[0], 0, 4)) {
                doc.SetSheetSize(v[0], nullptr);
            } else if (words.size() == 4 && Numbers(words, 1, v, 3) && v[0] == 255) {
                CSize size{v[1], v[2]};
                doc.SetSheetSize(255, &size);
            } else {
                return fail("sheet takes an index 0..4, or 255 with width and height");
            }
        } else if (verb == "font") {
            // Seven words are the verb, five numbers, and the face name as the rest of the line,
            // so the name may contain spaces.
            const auto words = Words(line, 7);
            int v[5] = {};
            if (words.size() != 7 || !Numbers(words, 1, v, 5)) return fail("bad font");
            std::optional<std::string> face = platform::text::Utf8ToCp932(words[6]);
            // The face name is measured in CP932 bytes, not UTF-8 bytes, against the face-name
            // limit.
            if (!face || face->size() > LOGFONT::kFaceNameBytes) return fail("bad face name");
            LOGFONT lf;
            lf.lfHeight = v[0];
            lf.lfWeight = v[1];
            lf.lfItalic = static_cast<std::uint8_t>(v[2]);
            lf.lfCharSet = static_cast<std::uint8_t>(v[3]);
            lf.lfPitchAndFamily = static_cast<std::uint8_t>(v[4]);
            lf.lfFaceName = *face;
            CommentFontSettings = lf;
        } else if (verb == "solid" || verb == "dash") {
            // Six words are asked for so that a fifth number shows up as a sixth word and the line
            // is refused; only exactly five words are accepted.
            const auto words = Words(line, 6);
            int v[4] = {};
            if (words.size() != 5 || !Numbers(words, 1, v, 4))
                return fail("a line takes 4 numbers");
            std::unique_ptr<CQarnLine> obj;
            // "solid" makes a CQarnDash2 and "dash" a CQarnDash; both are then set through
            // CQarnLine.
            if (verb == "solid")
                obj = std::make_unique<CQarnDash2>();
            else
                obj = std::make_unique<CQarnDash>();
            obj->SetP1({v[0], v[1]});
            obj->SetP2({v[2], v[3]});
            objects.push_back(std::move(obj));
        } else if (verb == "text") {
            const auto words = Words(line, 4);
            int v[2] = {};
            if (words.size() != 4 || !Numbers(words, 1, v, 2)) return fail("text takes x, y, text");
            std::optional<std::string> text = platform::text::Utf8ToCp932(words[3]);
            // The limit is checked on the CP932 bytes the comment will hold.
            if (!text || static_cast<int>(text->size()) > CQarnComment::MaxVisibleBytes())
                return fail("text does not fit a comment");
            auto comment = std::make_unique<CQarnComment>();
            comment->SetP1({v[0], v[1]});
            comment->SetStyle(1);
            comment->SetText(*text);
            objects.push_back(std::move(comment));
        } else {
            return fail("unknown statement " + std::string(verb));
        }
    }
    // The font is also restored on success, before the document is written.
    CommentFontSettings = savedFont;
    CQarnFile file;
    if (!doc.WriteQX2(file, nullptr, nullptr)) {
        error = "the drawing could not be written";
        return {};
    }
    // The caller takes an empty result as the sign of failure.
    return std::string(file.Bytes().begin(), file.Bytes().end());
}
