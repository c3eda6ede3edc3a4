// The main dialog's library clipboard: copy, cut and paste of one part (libedit/partclip.h has
// the block's layout). A pasted part whose name is taken gets the first free "NEWNAME" name; its
// pattern is either an equal pattern of the library (when the user wants it) or added, under
// the first free "NEW_" name when its own is taken.
#include "drawing/qarnclip.h"
#include "libedit/dvodlg.h"
#include "libedit/namerules.h"
#include "libedit/partclip.h"

using libedit::Answer;
using libedit::Buttons;
using libedit::Icon;

namespace {

unsigned PartFormat() {
    // Registered at start-up; asking again gives the same id.
    return QarnClipboard().RegisterFormat(kDvoClipboardFormatName);
}

}  // namespace

bool CDvoDlg::IsPartOnClipboard() {
    return QarnClipboard().IsFormatAvailable(PartFormat());
}

bool CDvoDlg::CopyPart() {
    const int sel = m_List.GetCurSel();
    const CPartInfo* part = m_List.GetItemData(sel);
    if (sel < 0 || !part) return false;
    auto block = libedit::EncodePartBlock(m_List.GetItemText(sel), *part);
    if (!block || !QarnClipboard().SetData(PartFormat(), std::move(*block))) {
        Ask("部品をクリップボードにコピーできませんでした。", Buttons::Ok, Icon::Exclamation);
        return false;
    }
    return true;
}

void CDvoDlg::OnEditCopy(int) {
    CopyPart();
}

void CDvoDlg::OnEditCut(int) {
    // The name goes only once its part is safe on the clipboard.
    if (CopyPart()) OnEditClear(ID_LIB_EDIT_CLEAR);
}

void CDvoDlg::OnEditPaste(int) {
    PastePart();
}

void CDvoDlg::PastePart() {
    const auto data = QarnClipboard().GetData(PartFormat());
    if (!data) return;
    auto pasted = libedit::DecodePartBlock(*data);
    if (!pasted) {
        Ask("クリップボードの部品データが壊れているため貼り付けできません。", Buttons::Ok,
            Icon::Exclamation);
        return;
    }
    // Every question comes before the library changes, so that nothing half pasted is ever
    // saved (a timed backup may run when a question closes).
    std::string name = pasted->name;
    if (!IsPartNameFree(m_List, name)) {
        const std::string newName = MakeNewPartName(m_List);
        Ask(NameMessage("同名の部品が存在するため\r\n  %1を\r\n  %2 に\r\n変更して貼り付けます",
                        {name, newName}),
            Buttons::Ok, Icon::None);
        name = newName;
    }
    CPtnData* usePattern = nullptr;
    if (pasted->pattern) {
        const CPtnData* named = nullptr;
        CPtnData* equal = nullptr;
        for (const auto& p : m_Data.m_Patterns) {
            if (!named && p->m_strName == pasted->pattern->m_strName) named = p.get();
            if (!equal && IsSamePattern(*p, *pasted->pattern) == 0) equal = p.get();
            if (named && equal) break;
        }
        if (equal && Ask("貼り付けようとしたものと同じ内容のパターンが存在します\r\n"
                         "既存のパターンを使いますか?",
                         Buttons::YesNo, Icon::Question) == Answer::Yes) {
            usePattern = equal;
            pasted->pattern.reset();
        } else if (named) {
            const std::string newName = MakeNewPatternName(m_Data);
            Ask(NameMessage("同名のパターンが存在するため\r\n  %1 を\r\n  %2 に\r\n変更して"
                            "貼り付けます",
                            {pasted->pattern->m_strName, newName}),
                Buttons::Ok, Icon::None);
            pasted->pattern->m_strName = newName;
        }
    }
    if (pasted->pattern) {
        usePattern = pasted->pattern.get();
        m_Data.m_Patterns.push_back(std::move(pasted->pattern));
    }
    CPartInfo* part = pasted->part.get();
    part->m_pPattern = usePattern;
    m_Data.m_Parts.push_back(std::move(pasted->part));

    const int sel = m_List.GetCurSel();
    m_List.InsertItem(sel, name, part);
    const int index = sel >= 0 ? sel : m_List.GetCount() - 1;
    m_List.SetCurSel(index);
    HighlightSamePart(index);
    UpdateNameField();
    m_View.SetPartInfo(part);
    ShowFirstPin();
    m_Data.m_bModified = 1;
}
