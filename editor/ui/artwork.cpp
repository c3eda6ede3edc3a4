/*
 * Draws the editor's pictures with QPainter alone, so no image files are needed. Tool bar pictures
 * come from a static map of per-command painters keyed by command id; Render paints one into a
 * transparent pixmap tagged with a device pixel ratio, and ToolBarIcon asks for ratios 1 and 2.
 * The program icon is one design in a 32-unit square, painted once per process into five square
 * sizes. The client-area picture is a fixed 650 x 180 schematic with the program name. The small
 * drawing helpers share one palette and the 20 x 16 coordinate space of the buttons.
 */
#include "editor/ui/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>
#include <vector>

#include "editor/shell/commandids.h"

namespace {

// Logical size of each tool bar picture; every painter's coordinates assume this space, and Render
// multiplies it by the ratio (40 x 32 pixels at ratio 2).
constexpr int kIconWidth = 20;
constexpr int kIconHeight = 16;

// A small palette shared by every button, close to the drawing's own colours.
const QColor kInk(0x30, 0x34, 0x3a);
// Green marks wires and blue marks buses in every picture; the wire tool, the wire entry and the
// junction share kWire, while the bus tool and the bus entry share kBus.
const QColor kWire(0x1e, 0x8c, 0x46);
const QColor kBus(0x1f, 0x5f, 0xc8);
const QColor kAccent(0xd8, 0x8a, 0x10);
const QColor kRed(0xc8, 0x2a, 0x2a);
// Fill of the paper shapes: pages, the disk label, the printer's sheets and the net terminals.
const QColor kPaper(0xfb, 0xfb, 0xf6);

using CPainterFn = std::function<void(QPainter&)>;

// Round caps and joins turn the ends of short strokes into dots rather than squares at this small
// size; the dash painter sets flat caps again so its dashes keep their length.
QPen Stroke(const QColor& c, qreal w = 1.2) {
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A sheet with a folded top-right corner: the outline cuts the corner 4 units wide and the two
// lines draw the fold. With the defaults the page spans x 3.5..15.5 and y 1.5..14.5 and the fold
// starts at x 11.5; the half-unit offsets put 1-unit lines on whole pixels at ratio 1.
void Page(QPainter& p, qreal x = 3.5, qreal y = 1.5, qreal w = 12, qreal h = 13) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 4, y);
    path.lineTo(x + w, y + 4);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(Stroke(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - 4, y), QPointF(x + w - 4, y + 4));
    p.drawLine(QPointF(x + w - 4, y + 4), QPointF(x + w, y + 4));
}

// Pins are drawn before the body, 3 units long on both sides, every 3 units from 2.5 below the top
// while more than 1 above the bottom. For the part tool's body (y 2.5..13.5) that gives pins at y
// 5, 8 and 11; 14 fails the test against 12.5.
void Chip(QPainter& p, QRectF body) {
    p.setPen(Stroke(kInk, 1));
    for (qreal y = body.top() + 2.5; y < body.bottom() - 1; y += 3) {
        p.drawLine(QPointF(body.left() - 3, y), QPointF(body.left(), y));
        p.drawLine(QPointF(body.right(), y), QPointF(body.right() + 3, y));
    }
    p.setBrush(QColor(0x4a, 0x50, 0x5a));
    p.drawRoundedRect(body, 1, 1);
}

// A tied carton: a compressed drawing.
void Archive(QPainter& p) {
    p.setPen(Stroke(kInk, 1));
    p.setBrush(QColor(0xc9, 0xa2, 0x6b));
    p.drawRect(QRectF(2.5, 8.5, 11, 6));
    p.setPen(Stroke(kInk, 0.8));
    // The tie crosses the box at its middle: x 8 of 2.5..13.5.
    p.drawLine(QPointF(8, 8.5), QPointF(8, 14.5));
}

// A bus with an entry leading off it in the entry's colour.
void Entry(QPainter& p, const QColor& lead) {
    // The bus goes first with a 3-unit pen; the lead then leaves it at 45 degrees, from (5, 11) to
    // (10, 6), and runs level to near the right edge.
    p.setPen(Stroke(kBus, 3));
    p.drawLine(QPointF(5, 1.5), QPointF(5, 14.5));
    p.setPen(Stroke(lead, 1.5));
    p.drawLine(QPointF(5, 11), QPointF(10, 6));
    p.drawLine(QPointF(10, 6), QPointF(17.5, 6));
}

// The head is built from the unit direction u and its normal n: its base lies 4 units back from
// the tip and 3 to each side. len is kept at least 1, so when from equals to there is no division
// by zero; u is then zero and the head shrinks to the tip. The head has no pen, so its point is
// not rounded off by the cap.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
    p.setPen(Stroke(c, 1.6));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head{to, to - u * 4 + n * 3, to - u * 4 - n * 3};
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

// The font is made anew for each call with a size in pixels, which are the painter's units, so
// text scales with the 20 x 16 space and the pixel ratio; the text is centred in box.
void Text(QPainter& p, QRectF box, const QString& text, const QColor& c, int pixels,
          bool bold = true) {
    QFont font("IPAGothic");
    font.setPixelSize(pixels);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

// Built on the first call and kept for the process. Each lambda draws in the 20 x 16 space; a
// command id missing from the map has no picture, and ToolBarIcon returns a null icon for it.
const std::map<int, CPainterFn>& Painters() {
    using namespace ids;
    static const std::map<int, CPainterFn> painters{
        {ID_FILE_NEW_FROM_FRAME,  // new drawing from a sheet frame
         [](QPainter& p) {
             // A page holding a sheet-frame outline, with an accent plus sign centred on (16, 3.5)
             // for "new".
             Page(p);
             p.setPen(Stroke(kBus, 0.8));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(5.5, 6.5, 8, 6));
             p.drawLine(QPointF(9.5, 10.5), QPointF(13.5, 10.5));
             p.setPen(Stroke(kAccent, 1.6));
             p.drawLine(QPointF(16, 1), QPointF(16, 6));
             p.drawLine(QPointF(13.5, 3.5), QPointF(18.5, 3.5));
         }},
        {ID_FILE_OPEN_DRAWING,  // open
         [](QPainter& p) {
             // The back of a folder first, then its lighter front flap, tilted to the right and
             // drawn over it.
             p.setPen(Stroke(kInk, 1));
             p.setBrush(QColor(0xf0, 0xc8, 0x5a));
             p.drawPolygon(QPolygonF{{2, 4}, {7, 4}, {9, 6}, {16, 6}, {16, 14}, {2, 14}});
             p.setBrush(QColor(0xf7, 0xdc, 0x8c));
             p.drawPolygon(QPolygonF{{4.5, 8}, {19, 8}, {16, 14}, {2, 14}});
         }},
        {ID_FILE_SAVE_DRAWING,  // save
         [](QPainter& p) {
             p.setPen(Stroke(kInk, 1));
             p.setBrush(kBus);
             p.drawRoundedRect(QRectF(3.5, 1.5, 13, 13), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(6, 1.5, 8, 5));
             p.setBrush(QColor(0xd8, 0xdd, 0xe6));
             p.drawRect(QRectF(5.5, 9, 9, 5.5));
         }},
        {ID_TOOL_SELECT,
         [](QPainter& p) {
             p.setPen(Stroke(kInk, 1));
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygonF{
                 {6, 1}, {6, 14}, {9, 11}, {11.5, 15.5}, {13.5, 14.5}, {11, 10}, {15, 10}});
         }},
        {ID_TOOL_DRAG,
         [](QPainter& p) {
             // Four arrows, each 6.5 units long, leave the centre (10, 8) up, down, left and
             // right.
             Arrow(p, {10, 8}, {10, 1.5}, kInk);
             Arrow(p, {10, 8}, {10, 14.5}, kInk);
             Arrow(p, {10, 8}, {3.5, 8}, kInk);
             Arrow(p, {10, 8}, {16.5, 8}, kInk);
         }},
        {ID_TOOL_PART, [](QPainter& p) { Chip(p, QRectF(6, 2.5, 8, 11)); }},
        {ID_TOOL_BUS,
         [](QPainter& p) {
             p.setPen(Stroke(kBus, 3));
             p.drawPolyline(QPolygonF{{2.5, 4}, {12, 4}, {12, 13.5}, {18, 13.5}});
         }},
        {ID_TOOL_WIRE,
         [](QPainter& p) {
             p.setPen(Stroke(kWire, 1.5));
             p.drawPolyline(QPolygonF{{2.5, 4}, {12, 4}, {12, 13}, {18, 13}});
             p.setBrush(kWire);
             // The dot at the wire's free end is drawn with the same green pen and brush, so its
             // outline matches the wire.
             p.drawEllipse(QPointF(2.5, 4), 1.3, 1.3);
         }},
        {ID_TOOL_SOLIDLINE,
         [](QPainter& p) {
             p.setPen(Stroke(kInk, 1.5));
             p.drawLine(QPointF(3, 13.5), QPointF(17, 2.5));
         }},
        {ID_TOOL_DASH,
         [](QPainter& p) {
             QPen pen = Stroke(kAccent, 1.5);
             // Dash lengths are in pen widths: 2 on and 1.6 off make 3 and 2.4 units at width 1.5.
             pen.setDashPattern({2, 1.6});
             pen.setCapStyle(Qt::FlatCap);
             p.setPen(pen);
             p.drawLine(QPointF(3, 13.5), QPointF(17, 2.5));
         }},
        {ID_TOOL_JUNCTION,
         [](QPainter& p) {
             p.setPen(Stroke(kWire, 1.5));
             p.drawLine(QPointF(2, 8), QPointF(18, 8));
             p.drawLine(QPointF(10, 2), QPointF(10, 8));
             // The junction dot has no pen, so its radius stays exactly 2.6.
             p.setPen(Qt::NoPen);
             p.setBrush(kWire);
             p.drawEllipse(QPointF(10, 8), 2.6, 2.6);
         }},
        {ID_TOOL_BUSENTRY, [](QPainter& p) { Entry(p, kBus); }},
        {ID_TOOL_WIREENTRY, [](QPainter& p) { Entry(p, kWire); }},
        {ID_TOOL_TAG,
         [](QPainter& p) {
             p.setPen(Stroke(kInk, 1));
             p.setBrush(QColor(0xe6, 0xf0, 0xff));
             // A five-sided tag pointing right, with "IO" set in the box over its body, left of
             // the point.
             p.drawPolygon(QPolygonF{{1.5, 4}, {13.5, 4}, {18.5, 8}, {13.5, 12}, {1.5, 12}});
             Text(p, QRectF(1, 3, 13, 10), "IO", kBus, 7);
         }},
        {ID_TOOL_LABEL,
         [](QPainter& p) {
             Text(p, QRectF(0, 0, 20, 11), "AB", kBus, 9);
             p.setPen(Stroke(kWire, 1.5));
             p.drawLine(QPointF(1.5, 13), QPointF(18.5, 13));
         }},
        {ID_TOOL_COMMENT,
         [](QPainter& p) {
             // A large regular-weight letter beside three text lines; the last line is shorter, as
             // a paragraph's end.
             Text(p, QRectF(0, 0, 13, 16), "A", kInk, 14, false);
             p.setPen(Stroke(kInk, 1));
             p.drawLine(QPointF(13, 6), QPointF(18.5, 6));
             p.drawLine(QPointF(13, 9.5), QPointF(18.5, 9.5));
             p.drawLine(QPointF(13, 13), QPointF(17, 13));
         }},
        {ID_EDIT_DELETE_BUTTON,
         [](QPainter& p) {
             p.setPen(Stroke(kRed, 2.4));
             p.drawLine(QPointF(5, 3), QPointF(15, 13));
             p.drawLine(QPointF(15, 3), QPointF(5, 13));
         }},
        {ID_DATA_CHECK,  // data check
         [](QPainter& p) {
             // A narrower page shifted left, so the check mark can run past its right edge up to x
             // 18.
             Page(p, 2.5, 1.5, 11, 13);
             p.setPen(Stroke(kWire, 2.2));
             p.drawPolyline(QPolygonF{{8, 9}, {11, 12.5}, {18, 4}});
         }},
        {ID_NET_OUTPUT,  // net output
         [](QPainter& p) {
             p.setPen(Stroke(kWire, 1.3));
             p.drawLine(QPointF(4, 4), QPointF(10, 8));
             p.drawLine(QPointF(4, 12), QPointF(10, 8));
             p.drawLine(QPointF(10, 8), QPointF(16, 8));
             p.setPen(Stroke(kInk, 1));
             p.setBrush(kPaper);
             // The lines are drawn first; the open rings drawn after them cover the wire ends at
             // the three terminals, and the filled node (10, 8) is drawn last.
             for (QPointF c : {QPointF(4, 4), QPointF(4, 12), QPointF(16, 8)})
                 p.drawEllipse(c, 2.2, 2.2);
             p.setBrush(kWire);
             p.drawEllipse(QPointF(10, 8), 1.6, 1.6);
         }},
        {ID_PARTS_LIST_METHOD,  // parts list
         [](QPainter& p) {
             Page(p, 3.5, 1.5, 13, 13);
             p.setPen(Stroke(kInk, 1));
             // Each row is a short bullet stroke and a longer text line, at y 6.5, 9 and 11.5.
             for (qreal y : {6.5, 9.0, 11.5}) {
                 p.drawLine(QPointF(6, y), QPointF(7, y));
                 p.drawLine(QPointF(8.5, y), QPointF(14, y));
             }
         }},
        {ID_PART_CREATE,  // part creation
         [](QPainter& p) {
             // A narrower chip with a pen slanted across its lower right: accent body, ink tip at
             // (10.8, 14.8).
             Chip(p, QRectF(4, 3.5, 7, 10));
             p.setPen(Stroke(kAccent, 2.2));
             p.drawLine(QPointF(11.5, 13.5), QPointF(18, 5));
             p.setPen(Stroke(kInk, 1));
             p.drawLine(QPointF(10.8, 14.8), QPointF(11.5, 13.5));
         }},
        {ID_BACK_ANNOTATION,
         [](QPainter& p) {
             Page(p, 6.5, 1.5, 11, 13);
             p.setPen(Stroke(kBus, 1.6));
             p.setBrush(Qt::NoBrush);
             // Arc angles are in sixteenths of a degree: starting at 90 degrees and spanning 180
             // draws the left half of the circle centred at (6, 8), radius 4.5. Its lower end is
             // (6, 12.5), where the arrow starts, so the loop leads back into the page.
             p.drawArc(QRectF(1.5, 3.5, 9, 9), 90 * 16, 180 * 16);
             Arrow(p, {6, 12.5}, {9.5, 12.5}, kBus);
         }},
        {ID_FILE_UNCOMPRESS_OPEN,  // unpack and open: out of the archive
         [](QPainter& p) {
             // Out of the carton: the arrow leaves the carton's top at (8, 8) for the top-right
             // corner.
             Archive(p);
             Arrow(p, {8, 8}, {16, 1.5}, kWire);
         }},
        {ID_FILE_COMPRESS_SAVE,  // pack and save: into the archive
         [](QPainter& p) {
             // Into the carton: the arrow comes from the top-right corner and ends at (9, 7), just
             // above the carton's top at 8.5.
             Archive(p);
             Arrow(p, {16, 1.5}, {9, 7}, kBus);
         }},
        {ID_FILE_PRINT,
         [](QPainter& p) {
             p.setPen(Stroke(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(QRectF(5.5, 1.5, 9, 5));
             p.setBrush(QColor(0x8c, 0x93, 0x9d));
             p.drawRoundedRect(QRectF(2.5, 6.5, 15, 6), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(5.5, 10.5, 9, 4));
             p.setPen(Qt::NoPen);
             p.setBrush(kWire);
             // The small green dot on the printer body is its status light.
             p.drawEllipse(QPointF(15, 8.5), 0.9, 0.9);
         }},
        {ID_HALF_GRID,
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             // A 4 x 4 dot grid, 2.5 units apart across and 3 down (x 2.5..10, y 3..12), with "½"
             // in the box to its right.
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 4; ++x)
                     p.drawEllipse(QPointF(2.5 + 2.5 * x, 3 + 3 * y), 0.7, 0.7);
             Text(p, QRectF(11, 1, 9, 14), "½", kBus, 11);
         }},
        {ID_EDIT_UNDO,
         [](QPainter& p) {
             p.setPen(Stroke(kBus, 1.8));
             p.setBrush(Qt::NoBrush);
             QPainterPath path;
             // The path runs right from (6, 6), bends back through a cubic curve to y 14 and ends
             // at x 8; the head, pointing left at (2, 6), overlaps the path's start so the two
             // join.
             path.moveTo(6, 6);
             path.lineTo(12, 6);
             path.cubicTo(19, 6, 19, 14, 12, 14);
             path.lineTo(8, 14);
             p.drawPath(path);
             p.setPen(Qt::NoPen);
             p.setBrush(kBus);
             p.drawPolygon(QPolygonF{{2, 6}, {7, 2}, {7, 10}});
         }},
    };
    return painters;
}

// The pixmap holds width x ratio by height x ratio device pixels and carries the ratio, so
// painters draw in logical units: at ratio 2 an icon of 20 x 16 becomes 40 x 32 pixels. It is
// filled with transparent first, because a new QPixmap's contents are undefined.
QPixmap Render(const CPainterFn& paint, int width, int height, qreal ratio) {
    QPixmap pixmap(QSize(qRound(width * ratio), qRound(height * ratio)));
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    return pixmap;
}

// Drawn in a 32-unit square that ProgramIcon scales to each size. The amplifier triangle is filled
// in the tile's own blue, so only its white outline shows; the input wires end at its left side (x
// 11) and the output runs from its tip to the green dot at (28, 16).
void PaintProgramIcon(QPainter& p) {
    // A blue tile with an amplifier and its wires: the same shapes as the desktop icon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(Stroke(Qt::white, 2));
    p.drawLine(QPointF(4, 11), QPointF(11, 11));
    p.drawLine(QPointF(4, 21), QPointF(11, 21));
    p.drawLine(QPointF(23, 16), QPointF(28, 16));
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.drawPolygon(QPolygonF{{11, 6}, {11, 26}, {23, 16}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7c, 0xd9, 0x8e));
    p.drawEllipse(QPointF(28, 16), 2.5, 2.5);
}

}  // namespace

// A null icon comes back before anything is rendered for an id without a painter; otherwise the
// same painter is rendered at ratios 1 and 2, and the icon chooses between the two when it is
// drawn.
QIcon ToolBarIcon(int id) {
    auto it = Painters().find(id);
    if (it == Painters().end()) return {};
    QIcon icon;
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(Render(it->second, kIconWidth, kIconHeight, ratio));
    return icon;
}

QIcon ProgramIcon() {
    // Every window has the icon: its pictures are drawn once, as images, which need no
    // application and so may live as long as the process.
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> drawn;
        // Each size scales the one 32-unit design by size / 32: 0.5 for 16, 4 for 128.
        for (int size : {16, 32, 48, 64, 128}) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(size / 32.0, size / 32.0);
            PaintProgramIcon(painter);
            // The painter is ended before the image is stored, so the stored copy holds the
            // finished drawing.
            painter.end();
            drawn.push_back(image);
        }
        return drawn;
    }();
    QIcon icon;
    // The pixmaps are made anew from the cached images on each call.
    for (const QImage& picture : pictures) icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

// Shapes are drawn without antialiasing in black on white at fixed positions: the circuit takes x
// 10..256 and the text starts at x 270, inside the 650-pixel width.
QImage ClientPicture() {
    QImage image(650, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 3));
    // A resistor, a capacitor and an amplifier on one wire, left of the name.
    p.drawLine(10, 90, 40, 90);
    p.drawPolyline(
        QPolygon{{40, 90}, {46, 78}, {58, 102}, {70, 78}, {82, 102}, {94, 78}, {100, 90}});
    p.drawLine(100, 90, 130, 90);
    p.drawLine(130, 70, 130, 110);
    p.drawLine(142, 70, 142, 110);
    p.drawLine(142, 90, 165, 90);
    p.drawPolygon(QPolygon{{165, 55}, {165, 125}, {225, 90}});
    p.drawLine(225, 90, 250, 90);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(250, 90), 6, 6);
    QFont name("IPAPGothic");
    name.setPixelSize(64);
    name.setBold(true);
    p.setFont(name);
    // The name is vertically centred in the upper band (y 20..110); the subtitle sits in the band
    // below it, 4 pixels further right.
    p.drawText(QRect(270, 20, 380, 90), Qt::AlignLeft | Qt::AlignVCenter, "Tebrix");
    QFont sub("IPAPGothic");
    sub.setPixelSize(30);
    p.setFont(sub);
    p.drawText(QRect(274, 105, 380, 50), Qt::AlignLeft | Qt::AlignVCenter,
               "Drafter  回路図エディタ");
    return image;
}
