// Where the view's dialogs open. A dialog about what the view shows (the find dialog, whose
// rows move the view so that their object lies in its middle, and the page dialog) opens
// beside the view's edge, clear of the view's middle. Once the user has moved such a dialog it
// opens where the user left it, for the rest of the session.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// The top-left corner (screen coordinates) of a dialog window of `dialog` size beside `view`,
// the view's window in screen coordinates, on `screen`, the screen's available area: inside the
// view against its right edge, at its top, when that leaves the view's middle free; otherwise
// outside the view, beside its right edge or else its left edge, where the screen has room;
// otherwise against the screen's right or else left edge when that leaves the middle free;
// otherwise inside the view against its right edge after all. Kept within the screen as far as
// the dialog fits.
QPoint PlaceBesideView(const QRect& view, const QSize& dialog, const QRect& screen);

// The place of one kind of dialog for the session.
class CDialogPlace {
public:
    // Moves `dialog`, about to be shown, to its place: where the user left it last when that
    // lies on a screen, else beside `view`.
    void Open(QWidget& dialog, const QWidget& view);
    // `dialog` is going: when the user moved it from where it opened, that place is kept.
    void Close(const QWidget& dialog);
    // The place kept from the user's last move, if any.
    const std::optional<QPoint>& Kept() const { return m_kept; }
    void Forget() { m_kept.reset(); }

private:
    std::optional<QPoint> m_kept;
    std::optional<QPoint> m_opened;
};
