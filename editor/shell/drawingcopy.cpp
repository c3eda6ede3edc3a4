#include "editor/shell/drawingcopy.h"

#include "parts/partnumbering.h"

CDrawingCopy::CDrawingCopy(CQarnDoc& source) : CQarnDoc(source.Services()) {
    // The ring as the source has it: the same base keeps the slots and the levels of deleted
    // and selected objects meaning the same generations.
    m_nBase = source.GetBase();
    m_nDepth = source.GetDepth();
    for (int n = 0; n <= m_nDepth; ++n) CopyList(*source.GetDataList(n), m_listData[GenSlot(n)]);
    CopyList(source.GetTmpList(), GetTmpList());
    CopyList(source.GetSelOrgList(), m_listSelOrg);
    m_nTmpFlags = source.GetTmpFlags();
    m_ptTmpOrg = source.GetTmpOrigin();
    m_rcTmpArea = source.GetTmpArea();

    m_nSheetSize = source.m_nSheetSize;
    m_sizeSheet = source.m_sizeSheet;
    m_wLayerMask = source.m_wLayerMask;
    m_nEditLayer = source.m_nEditLayer;
    m_bHighLightEditLayer = source.m_bHighLightEditLayer;
    SetDataVersion(source.GetDataVersion());

    // Without a part kind in the services neither has part data of its own.
    if (source.GetPartData() && GetPartData()) {
        const CPartNumbering& from = PartNumbering(source);
        CPartNumbering& to = PartNumbering(*this);
        to.m_Tables = from.m_Tables;
        to.m_State = from.m_State;
        to.m_PinTable = from.m_PinTable;
    }
}

void CDrawingCopy::CopyList(const CQarnObjList& from, CQarnObjList& to) {
    for (const auto& obj : from) {
        std::unique_ptr<CQarnObj> copy = obj->Duplicate();
        if (!copy) {
            m_bComplete = false;
            continue;
        }
        to.push_back(std::move(copy));
    }
}
