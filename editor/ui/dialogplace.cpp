#include "editor/ui/dialogplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// Pixels between the dialog and the view's edge.
constexpr int kMargin = 8;
// Half the side of the square around the view's middle that a dialog must leave free: room for
// a part or a text that a jump centres there.
constexpr int kMiddle = 48;

// `top` moved so that a height `h` from it stays on the screen where it can.
int ClampTop(int top, int h, const QRect& screen) {
    return std::max(screen.top(), std::min(top, screen.bottom() + 1 - h));
}

}  // namespace

QPoint PlaceBesideView(const QRect& view, const QSize& dialog, const QRect& screen) {
    const int top = ClampTop(view.top() + kMargin, dialog.height(), screen);
    const QRect middle(view.center() - QPoint(kMiddle, kMiddle), QSize(2 * kMiddle, 2 * kMiddle));
    const QPoint inside(view.right() + 1 - kMargin - dialog.width(), top);
    if (!QRect(inside, dialog).intersects(middle) && inside.x() >= screen.left()) return inside;
    const QPoint right(view.right() + 1 + kMargin, top);
    if (right.x() + dialog.width() <= screen.right() + 1) return right;
    const QPoint left(view.left() - kMargin - dialog.width(), top);
    if (left.x() >= screen.left()) return left;
    // No room beside the view: as far to one side of the screen as clears the middle.
    for (const int x : {screen.right() + 1 - dialog.width(), screen.left()})
        if (!QRect(QPoint(x, top), dialog).intersects(middle)) return {x, top};
    return {std::max(screen.left(), std::min(inside.x(), screen.right() + 1 - dialog.width())),
            top};
}

void CDialogPlace::Open(QWidget& dialog, const QWidget& view) {
    QPoint place;
    if (m_kept && QGuiApplication::screenAt(*m_kept + QPoint(kMargin, kMargin))) {
        place = *m_kept;
    } else {
        const QRect area(view.mapToGlobal(QPoint(0, 0)), view.size());
        const QScreen* screen = QGuiApplication::screenAt(area.center());
        if (!screen) screen = view.screen();
        // Before the window is first shown its frame is not known: its size stands for it.
        place = PlaceBesideView(area, dialog.frameGeometry().size(), screen->availableGeometry());
    }
    dialog.move(place);
    m_opened = dialog.pos();
}

void CDialogPlace::Close(const QWidget& dialog) {
    if (m_opened && dialog.pos() != *m_opened) m_kept = dialog.pos();
    m_opened.reset();
}
