// The pattern preview of the attribute dialog (child window 103): one pattern drawn at
// (20, 20), one dot per pixel, set dots black, in a white window that scrolls both ways like
// the part view (total size: the pattern's size plus 40 each way).
//
// The preview keeps its picture in a backing image; Flush draws it anew when it changed.
#pragma once

#include "libedit/libedithost.h"
#include "libedit/scrollaxis.h"
#include "platform/raster/bitmaps.h"

class CPtnData;

namespace platform::raster {
class DeviceContext;
}

class CPtnView {
public:
    static constexpr int kControlId = 103;
    static constexpr int kMargin = 20;

    explicit CPtnView(libedit::CLibEditHost& host) : m_Host(host) {}

    // Shows a pattern (not owned) or none; the scroll position goes back to (0, 0).
    void SetPattern(const CPtnData* pattern);
    const CPtnData* GetPattern() const { return m_pPattern; }

    void OnSize(int width, int height);
    void OnScroll(bool horizontal, libedit::EScroll code, int thumb);
    const libedit::CScrollAxis& HScroll() const { return m_Scroll[0]; }
    const libedit::CScrollAxis& VScroll() const { return m_Scroll[1]; }

    void Flush();
    const platform::raster::PixelBuffer& Screen() const { return m_Screen; }
    // The pattern into a context whose window origin is set.
    void Paint(platform::raster::DeviceContext& dc) const;

private:
    void Invalidate();

    libedit::CLibEditHost& m_Host;
    const CPtnData* m_pPattern = nullptr;
    libedit::CScrollAxis m_Scroll[2];
    platform::raster::PixelBuffer m_Screen;
    bool m_bDirty = true;
};
