/*
 * Each editor fills a fresh model from the caller's values and runs its Qt form modal to the set
 * parent; only when the form is accepted are the edited fields copied back and true returned. On
 * Cancel the caller's values stay untouched.
 */
#include "editor/ui/attributedialogsqt.h"

#include "editor/ui/partatrbform.h"
#include "editor/ui/textatrbforms.h"

bool CQtAttributeDialogs::EditLabel(std::string& text) {
    CLblAtrb model;
    model.m_strText = text;
    CLblAtrbForm form(model, m_pParent);
    if (form.exec() != QDialog::Accepted) return false;
    text = model.m_strText;
    return true;
}

bool CQtAttributeDialogs::EditTag(std::string& text, int& frame) {
    CTagAtrb model;
    model.m_strText = text;
    model.m_nFrame = frame;
    CTagAtrbForm form(model, m_pParent);
    if (form.exec() != QDialog::Accepted) return false;
    text = model.m_strText;
    frame = model.m_nFrame;
    return true;
}

bool CQtAttributeDialogs::EditComment(std::string& text, bool& useBuiltInFont) {
    CCmntAtrb model;
    model.m_strText = text;
    // The model keeps the built-in-font choice as an integer flag, 1 or 0, and any non-zero value
    // reads back as true.
    model.m_bUseQxFont = useBuiltInFont ? 1 : 0;
    CCmntAtrbForm form(model, m_onCommand, m_pParent);
    if (form.exec() != QDialog::Accepted) return false;
    text = model.m_strText;
    useBuiltInFont = model.m_bUseQxFont != 0;
    return true;
}

bool CQtAttributeDialogs::EditPart(CPartAttributes& part) {
    CPartAtrb model;
    model.m_strRef = part.m_strRef;
    model.m_strName = part.m_strName;
    model.m_nUseBlock = part.m_nUseBlock;
    model.m_pPartIndex = part.m_pPartIndex;
    model.m_strLibName = part.m_strLibName;
    CPartAtrbForm form(model, m_pParent);
    if (form.exec() != QDialog::Accepted) return false;
    // Only reference, name and block are copied back; the part index and library name go in for
    // the form to show and are never read out.
    part.m_strRef = model.m_strRef;
    part.m_strName = model.m_strName;
    part.m_nUseBlock = model.m_nUseBlock;
    return true;
}
