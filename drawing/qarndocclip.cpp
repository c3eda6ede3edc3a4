// The document's clipboard operations: copy and cut of the floating objects as a drawing
// stream in the private format or as a bitmap, and paste from the private format or from plain
// text, where each line becomes a comment, a label or a tag.
//
// Clipboard data of the private format is one stream section (qarndocqx2.cpp) with header byte
// 33 = 0xFF and the copied area relative to the origin, all records relative to the origin,
// and the end byte 0xFF.
#include <algorithm>
#include <string>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/objfactory.h"
#include "drawing/qarnclip.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

using platform::trace::Trace;
using platform::trace::TraceRaw;

namespace {

// Tools whose text paste makes labels and tags; any other makes comments.
constexpr int kLabelTool = 4;
constexpr int kTagTool = 5;

bool IsLineKind(int kind) {
    return kind == QARN_WIRE || kind == QARN_BUS || kind == QARN_DASH;
}

// One line of pasted text, at most maxBytes bytes: CR ends it, LF is skipped, a tab becomes a
// blank, a 0 byte or the end of the data ends the text (the result is then true). A
// double-byte character with no room for both halves is dropped and fills the line. Sets
// `doubleByte` when the line held one.
bool ReadTextLine(CQarnFile& file, std::size_t maxBytes, std::string& text, bool& doubleByte) {
    std::string line;
    bool endOfText = false;
    for (;;) {
        std::uint8_t b = 0;
        if (!file.ReadByte(b) || b == 0) {
            endOfText = true;
            break;
        }
        if (b == '\r') break;
        if (b == '\n' || line.size() >= maxBytes) continue;
        if (b == '\t') {
            line += ' ';
        } else if (platform::text::IsLeadByte(b)) {
            doubleByte = true;
            if (line.size() + 1 >= maxBytes) {
                line += '\0';
                continue;
            }
            std::uint8_t trail = 0;
            if (!file.ReadByte(trail) || trail == 0) {
                endOfText = true;
                break;
            }
            line += static_cast<char>(b);
            line += static_cast<char>(trail);
        } else {
            line += static_cast<char>(b);
        }
    }
    text = line.substr(0, line.find('\0'));
    return endOfText;
}

// The object a line of text becomes for the tool `kind`: a label, a tag or a comment in the
// comment font. Labels and tags name signals in single-byte characters only: a line with a
// double-byte character makes none (`obj` stays empty). False when no object could be made.
bool MakeTextObject(int kind, const std::string& text, bool doubleByte,
                    std::unique_ptr<CQarnObj>& obj) {
    if (kind == kLabelTool || kind == kTagTool) {
        if (doubleByte) return true;
        if (kind == kLabelTool) {
            auto label = NewQarnObj<CQarnLabel>();
            if (!label) return false;
            label->SetText(text);
            obj = std::move(label);
        } else {
            auto tag = NewQarnObj<CQarnTag>();
            if (!tag) return false;
            tag->SetText(text);
            obj = std::move(tag);
        }
        return true;
    }
    auto comment = NewQarnObj<CQarnComment>();
    if (!comment) return false;
    comment->SetText(text);
    comment->SetStyle(1);  // the comment font
    obj = std::move(comment);
    return true;
}

}  // namespace

bool CQarnDoc::Copy(int bitmap, bool copyVersion) {
    CQarnFile file;
    file.SetClipStream(true);
    file.SetCopyVersion(copyVersion);
    CPoint origin = m_ptTmpOrg;
    CRect area = m_rcTmpArea;

    // A drag selection copies its stretched lines whole: the area takes in the end that
    // stays, and the origin moves onto the grid at the new top-left.
    if (m_nTmpFlags & TMP_DRAG) {
        bool widened = false;
        for (const auto& obj : GetTmpList()) {
            if (!IsLineKind(obj->GetType()) || obj->IsDeleted()) continue;
            const int picked = obj->GetStatus() & OBJ_SEL_WHOLE;
            if (picked != OBJ_SEL_P1 && picked != OBJ_SEL_P2) continue;
            const CPoint fixed = picked == OBJ_SEL_P1 ? obj->GetP2() : obj->GetP1();
            UniteRect(area, CRect{fixed.x - 2, fixed.y - 2, fixed.x + 2, fixed.y + 2});
            widened = true;
        }
        if (widened) origin = GridOrigin(area);
    }

    unsigned format;
    if (bitmap) {
        if (const auto textArea = m_services.PartKind().GetTextArea)
            for (const auto& obj : GetTmpList())
                if (obj->GetType() == QARN_PART) UniteRect(area, textArea(*obj));
        area.right += 1;
        area.bottom += 1;
        format = platform::kClipFormatDib;
        if (!m_dibWriter || !m_dibWriter(file, GetTmpList(), area)) return false;
    } else {
        format = RegisterQarnClipboardFormat(m_services.Clipboard());
        const CRect relative{area.left - origin.x, area.top - origin.y, area.right - origin.x,
                             area.bottom - origin.y};
        // A stream cut short would be damaged data on the clipboard.
        if (!WriteQX2(file, &relative, &origin)) return false;
        file.WriteByte(0xFF);
    }
    TraceRaw("CQarnDoc::Copy() nLength = " + std::to_string(file.GetLength()) + "\n");
    if (file.GetLength() == 0) return false;
    return m_services.Clipboard().SetData(format, file.Bytes());
}

bool CQarnDoc::Cut() {
    const bool copied = Copy(0, false);
    if (copied) DelTmpData();
    return copied;
}

unsigned CQarnDoc::CanPaste() const {
    platform::CClipboard& clipboard = m_services.Clipboard();
    const unsigned own = RegisterQarnClipboardFormat(clipboard);
    if (clipboard.IsFormatAvailable(own)) return own;
    if (clipboard.IsFormatAvailable(platform::kClipFormatText)) return platform::kClipFormatText;
    return 0;
}

bool CQarnDoc::Paste(CPoint origin, int kind) {
    if (m_nTmpFlags != 0) {
        Trace("Temporary data is not empty.", "CQarnDoc::Paste()");
        return false;
    }
    const unsigned format = CanPaste();
    if (format == 0) return false;
    std::optional<std::vector<std::uint8_t>> data = m_services.Clipboard().GetData(format);
    if (!data) {
        Trace("GetClipboardData() failure.", "CQarnDoc::Paste()");
        return false;
    }
    CQarnFile file(std::move(*data));
    file.SetClipStream(true);
    const bool ok = format == platform::kClipFormatText ? ReadText(file, kind, &origin)
                                                        : ReadQX2(file, &origin);
    if (!ok) {
        // Nothing of damaged data is pasted.
        GetTmpList().clear();
        m_nTmpFlags = 0;
        if (format != platform::kClipFormatText)
            m_services.Messages().ShowMessage(
                "クリップボードの図面データが壊れているため、貼り付けられません。");
        return false;
    }
    const std::size_t count = GetTmpList().size();
    if (count == 0) {
        Trace(" Temprary data is empty.", "CQarnDoc::Paste()");
        m_nTmpFlags = 0;
        return false;
    }
    m_nTmpFlags = count == 1 ? TMP_SINGLE : TMP_SEVERAL;
    m_nTmpFlags |= TMP_NEW;
    SetTmpModified();
    return true;
}

bool CQarnDoc::ReadText(CQarnFile& file, int kind, const CPoint* pOrigin) {
    CQarnObjList* target;
    if (pOrigin) {
        if (m_nTmpFlags != 0 || !GetTmpList().empty()) {
            Trace("Temporary data is not empty.", "CQarnDoc::ReadText()");
            return false;
        }
        target = &GetTmpList();
    } else {
        if (m_nBase != 0 || m_nDepth != 0 || m_nTmpFlags != 0 || !m_listData[GenSlot(0)].empty()) {
            Trace("Data area is not empty.", "CQarnDoc::ReadText()");
            return false;
        }
        target = &m_listData[GenSlot(0)];
    }

    const bool nameKind = kind == kLabelTool || kind == kTagTool;
    // Labels and tags keep 10 bytes a line. A comment keeps 63, less what its font suffix
    // takes, so that the drawing file can hold its whole stored text.
    const std::size_t maxBytes =
        nameKind ? 10
                 : static_cast<std::size_t>(std::clamp(CQarnComment::MaxVisibleBytes(), 0,
                                                       CQarnComment::kMaxStoredBytes));
    const int step = nameKind ? 10 : 20;

    CPoint pos = pOrigin ? *pOrigin : CPoint{0, 0};
    CRect area{};
    int made = 0;
    bool endOfText = false;
    while (!endOfText) {
        std::string text;
        bool doubleByte = false;
        endOfText = ReadTextLine(file, maxBytes, text, doubleByte);
        if (text.empty()) continue;
        std::unique_ptr<CQarnObj> obj;
        if (!MakeTextObject(kind, text, doubleByte, obj)) return false;
        if (!obj) continue;
        obj->SetP1(pos);
        if (pOrigin) obj->SetLayer(m_nEditLayer);
        if (made == 0)
            area = obj->GetArea();
        else
            UniteRect(area, obj->GetArea());
        target->push_back(std::move(obj));
        ++made;
        pos.y += step;
    }

    if (pOrigin) {
        m_ptTmpOrg = *pOrigin;
        m_rcTmpArea = area;
        m_nTmpFlags = made == 1 ? 10 : 9;
    }
    return true;
}
