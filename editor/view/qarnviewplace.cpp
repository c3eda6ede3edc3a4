// Placement of new objects where the user clicked with a placing tool. Two ways into the
// document:
//   fixed at once   junctions, entries and every line: the object becomes the temporary
//                   data, is committed as a new generation (each leg of a line its own, so
//                   one undo takes back one leg) and is drawn in its final form;
//   floating        tags, labels, comments and parts: the object becomes the temporary data,
//                   drawn as its XOR image in a frame, and follows the mouse until the next
//                   click fixes it.
// Every new object lies on the document's edit page.
#include <vector>

#include "drawing/attributedialogs.h"
#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "drawing/qarnbus.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "drawing/qarnwire.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewgeometry.h"
#include "parts/qarnpart.h"
#include "platform/text/cp932.h"

namespace {

const char kNoBlanksMessage[] = "スペースは使えません。  ";
// String 61450; "%1" stands for the part name.
const char kPartNotFoundMessage[] = "登録されたﾗｲﾌﾞﾗﾘには\"%1\"が存在しません";

// The connection points of the parts and tags of the drawing's edit page (not deleted).
std::vector<CPoint> CollectPins(CQarnDoc& doc) {
    std::vector<CPoint> pins;
    for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n) {
        for (const auto& obj : *list) {
            if (obj->IsDeleted() || obj->GetLayer() != doc.m_nEditLayer) continue;
            if (obj->GetType() != QARN_PART && obj->GetType() != QARN_TAG) continue;
            for (int i = 0; i < obj->GetNodeCount(); ++i) {
                CPoint pt;
                if (obj->GetNode(i, pt)) pins.push_back(pt);
            }
        }
    }
    return pins;
}

// A drawn wire of the edit page ends on the point.
bool WireEndsAt(CQarnDoc& doc, CPoint pt) {
    for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n) {
        for (const auto& obj : *list) {
            if (obj->IsDeleted() || obj->GetLayer() != doc.m_nEditLayer) continue;
            if (obj->GetType() != QARN_WIRE) continue;
            if (obj->GetP1() == pt || obj->GetP2() == pt) return true;
        }
    }
    return false;
}

bool HasBlank(const std::string& text) {
    // CP932 trail bytes start at 0x40, so a 0x20 byte is always a blank.
    return text.find(' ') != std::string::npos;
}

}  // namespace

// --- Fixed at once -------------------------------------------------------------------------------

bool CQarnView::FixNewObject(platform::raster::DeviceContext& dc, std::unique_ptr<CQarnObj> obj,
                             bool modified) {
    if (!obj) return false;
    obj->SetLayer(m_doc.m_nEditLayer);
    CQarnObj* placed = obj.get();
    if (!m_doc.AddData(std::move(obj))) return true;  // something floats: nothing is placed
    if (modified) m_doc.SetTmpModified();
    m_doc.FixTmpData();
    // The list node keeps the object at its address when the generation is committed.
    placed->Draw(dc, DRAW_SCREEN, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, &m_zoom.m_rcPrintArea,
                 DrawContext());
    return true;
}

bool CQarnView::PlaceJunction(platform::raster::DeviceContext& dc) {
    auto junction = NewQarnObj<CQarnJunc>();
    if (junction) junction->SetP1(m_tool.m_ptMarker);
    return FixNewObject(dc, std::move(junction), false);
}

bool CQarnView::PlaceEntry(platform::raster::DeviceContext& dc) {
    auto entry = NewQarnObj<CQarnEntry>();
    if (entry) {
        entry->SetP1(m_tool.m_ptMarker);
        // 32777 .. 32780: the bus entry's two slants, then the wire entry's.
        entry->SetStyle(m_tool.m_nTool - ID_TOOL_BUSENTRY);
    }
    return FixNewObject(dc, std::move(entry), false);
}

template <class T>
bool CQarnView::LayLine(platform::raster::DeviceContext& dc, CPoint a, CPoint b) {
    auto line = NewQarnObj<T>();
    if (line) {
        line->SetP1(a);
        line->SetP2(b);
    }
    return FixNewObject(dc, std::move(line), true);
}

bool CQarnView::PlaceWire(platform::raster::DeviceContext& dc) {
    m_options.m_bWireRefused = false;
    const CPoint s = m_capture.m_ptAnchor;
    const CPoint f = m_capture.m_ptCurrent;
    const CPoint e = m_capture.m_bHorzFirst ? CPoint{f.x, s.y} : CPoint{s.x, f.y};

    // A wire may not run through a pin, nor join a pin that carries a wire already.
    std::vector<CPoint> pins = CollectPins(m_doc);
    bool refused = false;
    for (const CPoint& pin : pins) {
        refused = IsInsideLeg(pin, s, e) || IsInsideLeg(pin, e, f) ||
                  ((pin == s || pin == e || pin == f) && WireEndsAt(m_doc, pin));
        if (refused) break;
    }
    if (refused) {
        // Nothing is laid; the left press starts the line again from its start.
        m_options.m_ptRefusedStart = s;
        m_options.m_bRefusedHorzFirst = m_capture.m_bHorzFirst;
        m_options.m_bWireRefused = true;
        return true;
    }

    // A leg that ends on a pin ends the chain: the next line waits for a new press.
    auto endsOnPin = [&](CPoint end) {
        m_options.m_bChainEnd = false;
        pins = CollectPins(m_doc);
        for (const CPoint& pin : pins) {
            if (pin == end) {
                m_capture.m_bRightDown = true;
                m_options.m_bChainEnd = true;
                return true;
            }
        }
        return false;
    };
    if (s != e) {
        if (!LayLine<CQarnWire>(dc, s, e)) return false;
        if (endsOnPin(e)) return true;
    }
    if (e != f) {
        if (!LayLine<CQarnWire>(dc, e, f)) return false;
        if (endsOnPin(f)) return true;
    }
    return true;
}

bool CQarnView::PlaceBus(platform::raster::DeviceContext& dc) {
    const CPoint s = m_capture.m_ptAnchor;
    const CPoint f = m_capture.m_ptCurrent;
    const CPoint e = m_capture.m_bHorzFirst ? CPoint{f.x, s.y} : CPoint{s.x, f.y};
    if (s != e && !LayLine<CQarnBus>(dc, s, e)) return false;
    if (e != f && !LayLine<CQarnBus>(dc, e, f)) return false;
    return true;
}

bool CQarnView::PlaceDash(platform::raster::DeviceContext& dc) {
    return m_capture.m_ptAnchor == m_capture.m_ptCurrent ||
           LayLine<CQarnDash>(dc, m_capture.m_ptAnchor, m_capture.m_ptCurrent);
}

bool CQarnView::PlaceSolidLine(platform::raster::DeviceContext& dc) {
    return m_capture.m_ptAnchor == m_capture.m_ptCurrent ||
           LayLine<CQarnDash2>(dc, m_capture.m_ptAnchor, m_capture.m_ptCurrent);
}

// --- Floating ------------------------------------------------------------------------------------

void CQarnView::ShowNewFloating(platform::raster::DeviceContext& dc, CQarnObj& obj) {
    obj.Draw(dc, DRAW_XOR, m_zoom.m_nZoomMul, m_zoom.m_nZoomDiv, &m_zoom.m_rcPrintArea,
             DrawContext());
    m_overlay.m_bTmpShown = true;
    m_doc.SetTmpModified();
    DrawSelectFrame(dc, &m_doc, true);
}

namespace {

// Puts the object on the edit page at the snapped point and makes it the temporary data.
CQarnObj* Float(CQarnView& view, CQarnDoc& doc, std::unique_ptr<CQarnObj> obj, CPoint point) {
    obj->SetLayer(doc.m_nEditLayer);
    view.SnapToGrid(point);
    obj->SetP1(point);
    CQarnObj* floating = obj.get();
    return doc.AddData(std::move(obj)) ? floating : nullptr;
}

}  // namespace

bool CQarnView::PlaceTag(platform::raster::DeviceContext& dc, CPoint point) {
    std::string text = m_options.m_strLastTag;
    int frame = 0;
    for (;;) {
        frame = 0;
        if (!m_host.AttributeDialogs().EditTag(text, frame)) {
            m_host.PostCommand(ID_TOOL_SELECT);
            return true;
        }
        if (!HasBlank(text)) break;
        // The typed text comes back for correcting; the frame kind starts again at 0.
        m_host.MessageBox(kNoBlanksMessage, platform::interaction::Buttons::Ok,
                          platform::interaction::Icon::None);
    }
    auto tag = NewQarnObj<CQarnTag>();
    if (!tag) return false;
    tag->SetStyle(frame < 0 ? 0 : frame);
    tag->SetText(text);
    m_options.m_strLastTag = text;
    if (CQarnObj* floating = Float(*this, m_doc, std::move(tag), point))
        ShowNewFloating(dc, *floating);
    return true;
}

bool CQarnView::PlaceLabel(platform::raster::DeviceContext& dc, CPoint point) {
    std::string text = m_options.m_strLastLabel;
    for (;;) {
        if (!m_host.AttributeDialogs().EditLabel(text)) {
            m_host.PostCommand(ID_TOOL_SELECT);
            return true;
        }
        if (!HasBlank(text)) break;
        m_host.MessageBox(kNoBlanksMessage, platform::interaction::Buttons::Ok,
                          platform::interaction::Icon::None);
    }
    // An empty name places nothing; the tool stays.
    if (text.empty()) return true;
    auto label = NewQarnObj<CQarnLabel>();
    if (!label) return false;
    label->SetText(text);
    m_options.m_strLastLabel = text;
    if (CQarnObj* floating = Float(*this, m_doc, std::move(label), point))
        ShowNewFloating(dc, *floating);
    return true;
}

bool CQarnView::PlaceComment(platform::raster::DeviceContext& dc, CPoint point) {
    std::string text = m_options.m_strLastComment;
    bool builtInFont = false;
    if (!m_host.AttributeDialogs().EditComment(text, builtInFont)) {
        m_host.PostCommand(ID_TOOL_SELECT);
        return true;
    }
    if (text.empty()) return true;
    auto comment = NewQarnObj<CQarnComment>();
    if (!comment) return false;
    // Style 1 draws with the comment font, 0 with the built-in bitmap font.
    comment->SetStyle(builtInFont ? 0 : 1);
    comment->SetText(text);  // takes the current comment font with it
    m_options.m_strLastComment = text;
    if (CQarnObj* floating = Float(*this, m_doc, std::move(comment), point))
        ShowNewFloating(dc, *floating);
    return true;
}

bool CQarnView::PlacePart(platform::raster::DeviceContext& dc, CPoint& point) {
    CPartChoice choice;
    const bool lastLoaded = m_tool.m_nLastLibrary >= 0 && m_tool.m_nLastLibrary < kPartLibSlots &&
                            g_pPartLib[m_tool.m_nLastLibrary] != nullptr;
    choice.m_nLib = lastLoaded ? m_tool.m_nLastLibrary : 0;
    if (!m_host.SelectPart(choice)) {
        m_host.PostCommand(ID_TOOL_SELECT);
        return true;
    }
    int library = 0;
    int entry = 0;
    CPartIndex* index = FindPart(choice.m_strPartName, &library, &entry);
    if (!index) {
        std::string text = kPartNotFoundMessage;
        text.replace(text.find("%1"), 2, platform::text::Cp932ToUtf8(choice.m_strPartName));
        m_host.MessageBox(text, platform::interaction::Buttons::Ok,
                          platform::interaction::Icon::Exclamation);
        return true;
    }
    m_tool.m_nLastLibrary = library;
    g_pPartLib[library]->m_nLastPart = entry;

    auto part = NewQarnObj<CQarnPart>();
    if (!part) return false;
    BindNewPart(*part, *index, choice);
    part->SetLayer(m_doc.m_nEditLayer);
    // The part's reference point, not its origin, lands on the snapped click.
    part->SetP1({0, 0});
    const CPoint ref = part->GetRefPoint();
    SnapToGrid(point);
    part->SetP1(point - ref);
    CQarnObj* floating = part.get();
    if (m_doc.AddData(std::move(part))) ShowNewFloating(dc, *floating);
    return true;
}
