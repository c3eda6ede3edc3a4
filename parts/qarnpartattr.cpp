// The part's attribute operation: reference, name or value, and block, through the editor's
// part attribute dialog.
#include "drawing/docservices.h"
#include "drawing/partindex.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"

bool CQarnPart::Attribute(CDocServices& services, CDocPartData* partData) {
    if (!m_pPartIndex) return false;
    for (;;) {
        // Every run starts from the part's own values.
        CPartAttributes fields;
        fields.m_strRef = m_strRef.value_or(std::string{});
        fields.m_strName = m_strName.value_or(std::string{});
        fields.m_nUseBlock = m_nBlock + 1;
        fields.m_pPartIndex = m_pPartIndex;
        fields.m_strLibName = m_pPartIndex->GetName();
        if (!services.AttributeDialogs().EditPart(fields)) return false;
        // The drawing's texts are blank-separated fields in the net tools' files.
        if (fields.m_strRef.find(' ') != std::string::npos) {
            services.Messages().ShowMessage("参照名にスペースは使えません。  ");
            continue;
        }
        if (fields.m_strName.find(' ') != std::string::npos) {
            services.Messages().ShowMessage("部品名または値にスペースは使えません。  ");
            continue;
        }
        const std::string oldRef = m_strRef.value_or(std::string{});
        m_nBlock = fields.m_nUseBlock - 1;
        m_strRef = fields.m_strRef;
        m_strName = fields.m_strName;
        // The pin swaps of the old reference go with the new one too.
        NumberingOf(partData).m_PinTable.Rename(oldRef, *m_strRef);
        return true;
    }
}
