/*
 * Runs each attribute dialog on a model copy of the values. The caller's values are overwritten
 * only when the dialog is accepted.
 */
#include "editor/attributedialogsqt.h"

#include "editor/textatrbforms.h"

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
    // The form's model keeps the font choice as an integer flag; any nonzero value reads back as
    // true.
    model.m_bUseQxFont = useBuiltInFont ? 1 : 0;
    CCmntAtrbForm form(model, m_onCommand, m_pParent);
    if (form.exec() != QDialog::Accepted) return false;
    text = model.m_strText;
    useBuiltInFont = model.m_bUseQxFont != 0;
    return true;
}
