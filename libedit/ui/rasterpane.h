// The Qt side of the library editor's drawn windows (the part-name list, the part view, the
// pattern preview, the pattern editor): a frame with a drawing area and scroll bars. The window's
// logic keeps the picture; the area only copies it out when Qt paints, and hands the logic the
// user's input.
#pragma once

#include <QFrame>
#include <optional>

#include "libedit/libedithost.h"
#include "libedit/scrollaxis.h"
#include "platform/raster/bitmaps.h"

class QScrollBar;

// What a drawn window's logic offers its pane.
class CRasterClient {
public:
    struct SBar {
        int max = 0;   // the highest position
        int page = 0;  // the visible part
        int pos = 0;
    };

    virtual ~CRasterClient() = default;
    virtual void Resize(int width, int height) = 0;
    // Brings the picture up to date.
    virtual void Flush() = 0;
    virtual const platform::raster::PixelBuffer& Screen() const = 0;
    virtual SBar Bar(bool horizontal) const = 0;
    virtual void Scroll(bool horizontal, libedit::EScroll code, int pos) = 0;
    // The left button.
    virtual void MousePress(int /*x*/, int /*y*/) {}
    virtual void MouseMove(int /*x*/, int /*y*/) {}
    virtual void MouseRelease(int /*x*/, int /*y*/) {}
    // The right button (the window has taken the focus already).
    virtual void RightPress(int /*x*/, int /*y*/) {}
    virtual void RightRelease(int /*x*/, int /*y*/) {}
    // True when the logic used the key.
    virtual bool Key(libedit::EKey /*key*/) { return false; }
    virtual void FocusIn() {}
    virtual void FocusOut() {}
};

// The client of a view that scrolls both ways by two CScrollAxis (the part view, the pattern
// preview): `V` offers OnSize, Flush, Screen, HScroll, VScroll and OnScroll.
template <class V>
class CScrolledClient : public CRasterClient {
public:
    explicit CScrolledClient(V& view) : m_View(view) {}
    void Resize(int w, int h) override { m_View.OnSize(w, h); }
    void Flush() override { m_View.Flush(); }
    const platform::raster::PixelBuffer& Screen() const override { return m_View.Screen(); }
    // A bar has something to scroll only while the picture is larger than the window.
    SBar Bar(bool horizontal) const override {
        const libedit::CScrollAxis& a = horizontal ? m_View.HScroll() : m_View.VScroll();
        return {a.Total() > a.Client() ? a.MaxPos() : 0, a.Client(), a.Pos()};
    }
    void Scroll(bool horizontal, libedit::EScroll code, int pos) override {
        m_View.OnScroll(horizontal, code, pos);
    }

protected:
    V& m_View;
};

class CRasterPane : public QFrame {
    Q_OBJECT
public:
    CRasterPane(CRasterClient& client, bool horizontalBar, bool verticalBar,
                QWidget* parent = nullptr);

    // The widget that takes the focus and the mouse.
    QWidget* Area() const { return m_pArea; }
    // The picture changed: it is brought up to date and shown once the events at hand are
    // done (several changes draw once).
    void ScheduleRefresh();
    // At once: the picture brought up to date, the bars set, the area shown anew.
    void Refresh();
    void SetCursorShape(libedit::ECursor cursor);
    // The mouse wheel: whole line steps each way (positive: up or left).
    void WheelSteps(int horizontal, int vertical);

private:
    void SyncBar(QScrollBar* bar, bool horizontal);
    void OnBarAction(QScrollBar* bar, bool horizontal, int action);

    CRasterClient& m_Client;
    QWidget* m_pArea;
    QScrollBar* m_pHBar = nullptr;
    QScrollBar* m_pVBar = nullptr;
    bool m_bPending = false;
};
