// Construction, first update and the timers of the editing view.
#include "editor/view/qarnview.h"

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "editor/view/backupinterval.h"
#include "editor/view/setlayer.h"
#include "editor/view/viewsettings.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

CQarnView::CQarnView(CQarnDoc& doc, CViewHost& host, CTimerService& timers)
    : m_doc(doc), m_host(host), m_timers(timers), m_options(host.Options()) {
    // The page dialog's messages reach the view after the event that sent them.
    m_pSetLayerDlg = std::make_unique<CSetLayer>(
        [this](int wParam) { m_host.Post([this, wParam] { OnSetLayerMsg(wParam); }); }, m_options);
    SetZoom(0);
    // A new view starts with the part body as what rotate turns and no text frame.
    g_nPartRotateSelector = 1;
    g_nFrameTarget = 0;
    // The bitmap copy of the document draws its picture through the view.
    m_doc.SetDibWriter([this](CQarnFile& file, CQarnObjList& list, const CRect& area) {
        return WriteDib(file, list, area);
    });
}

CQarnView::~CQarnView() {
    m_doc.SetDibWriter({});
    for (int id : {TIMER_REDRAW, TIMER_AUTOSCROLL, TIMER_PANHOLD, TIMER_BACKUP})
        m_timers.KillTimer(id);
}

void CQarnView::OnInitialUpdate() {
    m_options.m_nBackupInterval = ReadBackupInterval();
    m_timers.SetTimer(TIMER_BACKUP, m_options.m_nBackupInterval);
    m_strFileName = platform::fs::FileName(m_host.GetDocumentPath());

    m_options.m_bUseCrossCursor = GetUseCrossCursor() != 0;
    m_options.m_bDisplayGrid = GetDisplayGrid() != 0;
    m_options.m_bDisplayPartFrame = GetDisplayPartFrame() != 0;

    m_zoom.m_ptCenter = {0, 0};
    const platform::Profile profile(platform::ChooseSettingsFile(kEditorSettingsFile));
    m_doc.m_bHighLightEditLayer = profile.Get(editorsettings::kHighLightEditLayer);

    m_overlay.m_bRubberBandShown = false;
    m_overlay.m_bTmpShown = false;
    m_overlay.m_bLinePreviewShown = false;
    m_overlay.m_bSelectFrameShown = false;
    m_overlay.m_bCrossCursorShown = false;

    SetScrollSizes({100, 100}, {200, 200}, {50, 50});
    OnUpdate();
}

void CQarnView::OnTimer(int id) {
    // Every timer is a one-shot: it is stopped before anything else, and whoever needs it again
    // arms it anew.
    m_timers.KillTimer(id);
    switch (id) {
        case TIMER_REDRAW: {
            m_capture.m_bTimerRedraw = false;
            CClientDC dc(*this);
            DrawTmp(dc, &m_doc, DRAW_XOR, true);
            break;
        }
        case TIMER_AUTOSCROLL:
            // The next move at the edge scrolls again while the button is held.
            m_capture.m_bTimerAutoScroll = false;
            PostMouseMove();
            break;
        case TIMER_PANHOLD:
            // The right button was held: the view now pans with the mouse.
            m_capture.m_bTimerPanHold = false;
            m_capture.m_bScrollHandMode = true;
            PostMouseMove();
            break;
        case TIMER_BACKUP:
            AutoBackup();
            break;
        default:
            break;
    }
}
