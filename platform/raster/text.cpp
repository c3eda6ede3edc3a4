// Text through Qt's font rasteriser: the font is mapped to an installed one, the text is drawn
// without anti-aliasing into a mask image, and the mask's ink pixels go onto the surface.
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/raster/devicecontext.h"
#include "platform/raster/font.h"
#include "platform/raster/target.h"
#include "platform/text/cp932.h"

namespace platform::raster {

namespace {

// Qt's font database needs a GUI application object. The programs make one at start-up; a
// process that has none yet (a test, a command-line tool that draws) gets one on the offscreen
// platform the first time it measures or draws text.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 3;
    static char arg0[] = "tebrix";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication app(argc, argv);
}

constexpr int kMaxTextHeight = 2000;

struct FaceAlias {
    const char* face;  // UTF-8
    const char* family;
};

// The Japanese system faces that drawings and settings name.
constexpr FaceAlias kAliases[] = {
    {"System", "IPAGothic"},        {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},     {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},     {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},   {"ＭＳ ＵＩ Gothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS PMincho", "IPAPMincho"},   {"Terminal", "IPAGothic"},
    {"Fixedsys", "IPAGothic"},
};

QString FamilyOf(const FontSpec& fontSpec) {
    const QString face =
        QString::fromUtf8(platform::text::Cp932ToUtf8(fontSpec.faceName)).trimmed();
    for (const FaceAlias& a : kAliases) {
        if (face.compare(QString::fromUtf8(a.face), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(a.family);
    }
    if (!face.isEmpty()) {
        for (const QString& f : QFontDatabase::families())
            if (f.compare(face, Qt::CaseInsensitive) == 0) return f;
    }
    return (fontSpec.pitchAndFamily & 0xF0) == 0x10 ? QStringLiteral("IPAMincho")
                                                    : QStringLiteral("IPAGothic");
}

// A font as it is drawn: the Qt font, the cell height and the baseline within the cell.
struct ResolvedFont {
    QFont font;
    int cellHeight = 0;
    int ascent = 0;
};

ResolvedFont BuildFont(const FontSpec& fontSpec) {
    ResolvedFont r;
    QFont& f = r.font;
    f.setFamily(FamilyOf(fontSpec));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setWeight(
        static_cast<QFont::Weight>(std::clamp(fontSpec.weight ? fontSpec.weight : 400, 1, 1000)));
    f.setItalic(fontSpec.italic);
    const int height =
        std::clamp(fontSpec.height == 0 ? 16 : fontSpec.height, -kMaxTextHeight, kMaxTextHeight);
    if (height < 0) {
        f.setPixelSize(-height);
        const QFontMetrics fm(f);
        r.cellHeight = fm.height();
        r.ascent = fm.ascent();
    } else {
        // A cell height: the largest whole pixel size whose cell fits; the cell measures the
        // height asked for, the baseline where the font's proportions put it.
        f.setPixelSize(1000);
        const QFontMetrics big(f);
        const double ratio = std::max(big.height() / 1000.0, 0.1);
        int px = std::max(1, static_cast<int>(std::lround(height / ratio)));
        f.setPixelSize(px);
        while (px > 1 && QFontMetrics(f).height() > height) f.setPixelSize(--px);
        r.cellHeight = height;
        r.ascent = static_cast<int>(std::lround(height * double(big.ascent()) / big.height()));
    }
    if (fontSpec.width > 0) {
        const int average = QFontMetrics(f).averageCharWidth();
        if (average > 0)
            f.setStretch(std::clamp(static_cast<int>(std::lround(fontSpec.width * 100.0 / average)),
                                    1, 4000));
    }
    return r;
}

// Fonts resolved so far; emptied when the application object goes away (Qt's fonts must not
// outlive it), filled again if another one follows.
std::map<std::string, ResolvedFont>& FontCache() {
    static std::map<std::string, ResolvedFont> cache;
    return cache;
}

// The cache's clean-up is registered with the application object of the moment; a later one
// needs it registered again.
bool g_fontCacheCleanupSet = false;

void ClearFontCache() {
    FontCache().clear();
    g_fontCacheCleanupSet = false;
}

const ResolvedFont& FontFor(const FontSpec& fontSpec) {
    // The cache first: an application object made here is then destroyed before the cache,
    // and its clean-up still finds the cache alive.
    auto& cache = FontCache();
    EnsureGuiApplication();
    if (!g_fontCacheCleanupSet) {
        qAddPostRoutine(ClearFontCache);
        g_fontCacheCleanupSet = true;
    }
    const std::string key = std::to_string(fontSpec.height) + ':' + std::to_string(fontSpec.width) +
                            ':' + std::to_string(fontSpec.weight) + ':' +
                            (fontSpec.italic ? '1' : '0') + ':' +
                            std::to_string(fontSpec.pitchAndFamily) + ':' + fontSpec.faceName;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, BuildFont(fontSpec)).first;
    return it->second;
}

QString ToQString(std::string_view cp932) {
    return QString::fromUtf8(platform::text::Cp932ToUtf8(cp932));
}

}  // namespace

std::string ResolveFontFamily(const FontSpec& fontSpec) {
    return QFontInfo(FontFor(fontSpec).font).family().toStdString();
}

Size DeviceContext::TextExtent(std::string_view cp932) const {
    const ResolvedFont& f = FontFor(m_state.font);
    return {QFontMetrics(f.font).horizontalAdvance(ToQString(cp932)), f.cellHeight};
}

void DeviceContext::TextOut(int x, int y, std::string_view cp932) {
    const ResolvedFont& font = FontFor(m_state.font);
    const QString text = ToQString(cp932);
    const int w = QFontMetrics(font.font).horizontalAdvance(text);
    const int h = font.cellHeight;
    if (h <= 0) return;
    if (m_state.bkMode == BkMode::Opaque) FillSolidRect({x, y, x + w, y + h}, m_state.bkColor);
    if (text.isEmpty()) return;

    // The mask covers the cell with room on both sides for glyphs that reach past their
    // advance (italics, overhangs), but only as far as it is visible.
    const detail::Target t = MakeTarget();
    const Point d = LogicalToDevice(Point{x, y});
    const int pad = h;
    const Rect full{detail::ClampCoord(1LL * d.x - pad), d.y,
                    detail::ClampCoord(1LL * d.x + w + pad), detail::ClampCoord(1LL * d.y + h)};
    const Rect vis = full.Intersect(t.clip);
    if (vis.IsEmpty()) return;
    QImage mask(vis.Width(), vis.Height(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull()) return;
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setFont(font.font);
        p.setPen(Qt::white);
        p.drawText(d.x - vis.left, d.y + font.ascent - vis.top, text);
    }
    const bool bit = detail::ColourToBit(m_state.textColor);
    const ColorRef colour = m_state.textColor & 0xFFFFFF;
    for (int r = 0; r < mask.height(); ++r) {
        const int dy = vis.top + r;
        const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(r));
        for (int c = 0; c < mask.width(); ++c) {
            if (qAlpha(line[c]) < 128) continue;
            const int dx = vis.left + c;
            if (t.colour)
                t.colour->Row(dy)[dx] = colour;
            else
                t.mono->SetBit(dx, dy, bit);
        }
    }
}

}  // namespace platform::raster
