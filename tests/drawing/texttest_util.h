// Helpers of the text-object tests: pictures of small screen areas, a scripted attribute
// dialog, and a scope that sets the current comment font.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/attributedialogs.h"
#include "drawing/editorglobals.h"
#include "platform/raster/bitmaps.h"
#include "platform/raster/qtimage.h"
#include "tests/common/fakedocservices.h"

namespace texttest {

using platform::raster::ColorRef;
using platform::raster::PixelBuffer;

constexpr ColorRef kCyan = platform::raster::RGB(0, 255, 255);
constexpr ColorRef kYellow = platform::raster::RGB(255, 255, 0);
constexpr ColorRef kRed = platform::raster::RGB(255, 0, 0);
constexpr ColorRef kBlue = platform::raster::RGB(0, 0, 255);

// One string per row y0..y1 (inclusive), columns x0..x1: '#' where the pixel is `ink`, '.'
// where it is `background`, '?' for any other colour.
inline std::vector<std::string> Picture(const PixelBuffer& b, int x0, int y0, int x1, int y1,
                                        ColorRef ink, ColorRef background = 0) {
    std::vector<std::string> rows;
    for (int y = y0; y <= y1; ++y) {
        std::string row;
        for (int x = x0; x <= x1; ++x) {
            const ColorRef c = b.Pixel(x, y);
            row += c == ink ? '#' : c == background ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The smallest box (inclusive) around the pixels that differ from `background`; {0,0,-1,-1}
// when there are none.
struct Box {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    friend bool operator==(const Box&, const Box&) = default;
};
inline Box InkBox(const PixelBuffer& b, ColorRef background = 0) {
    Box box{b.Width(), b.Height(), -1, -1};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    if (box.right < 0) return Box{};
    return box;
}

// Writes the buffer to $TEBRIX_TEXT_PNG/<name>.png when that variable names a folder.
inline void Dump(const PixelBuffer& b, const std::string& name) {
    if (const char* dir = std::getenv("TEBRIX_TEXT_PNG"))
        platform::raster::SavePng(b, std::string(dir) + "/" + name + ".png");
}

// A dialog host that answers each dialog with what the test set up.
class ScriptedDialogs : public CAttributeDialogs {
public:
    bool ok = true;
    std::string text;
    int frame = 0;
    bool useBuiltInFont = false;
    // What the object preset.
    std::string shownText;
    int shownFrame = -2;
    bool shownBuiltInFont = false;

    bool EditLabel(std::string& t) override {
        shownText = t;
        if (ok) t = text;
        return ok;
    }
    bool EditTag(std::string& t, int& f) override {
        shownText = t;
        shownFrame = f;
        if (ok) {
            t = text;
            f = frame;
        }
        return ok;
    }
    bool EditComment(std::string& t, bool& b) override {
        shownText = t;
        shownBuiltInFont = b;
        if (ok) {
            t = text;
            b = useBuiltInFont;
        }
        return ok;
    }
};

// Document services whose attribute dialogs are a ScriptedDialogs.
class ScriptedServices {
public:
    ScriptedServices() { services.dialogs = &dialogs; }
    ScriptedDialogs dialogs;
    CFakeDocServices services;
};

// Sets CommentFontSettings for the scope.
class CommentFontScope {
public:
    CommentFontScope(int height, int weight, int italic, int charSet, int pitchAndFamily,
                     std::string face)
        : m_saved(CommentFontSettings) {
        LOGFONT lf;
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = static_cast<std::uint8_t>(italic);
        lf.lfCharSet = static_cast<std::uint8_t>(charSet);
        lf.lfPitchAndFamily = static_cast<std::uint8_t>(pitchAndFamily);
        lf.lfFaceName = std::move(face);
        CommentFontSettings = lf;
    }
    ~CommentFontScope() { CommentFontSettings = m_saved; }

private:
    LOGFONT m_saved;
};

}  // namespace texttest
