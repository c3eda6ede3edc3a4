// The editor's attribute dialogs (texts and parts): behind the drawing objects' Attribute (the
// editor's document services hold one) and behind the view's placement (each view widget).
#pragma once

#include <functional>

#include "drawing/attributedialogs.h"

class QWidget;

class CQtAttributeDialogs : public CAttributeDialogs {
public:
    explicit CQtAttributeDialogs(QWidget* parent = nullptr) : m_pParent(parent) {}

    // The window the dialogs are modal to.
    void SetParent(QWidget* parent) { m_pParent = parent; }
    // Receives commands that dialog buttons send to the main frame (the comment dialog's
    // "ﾌｫﾝﾄ", 32795); the dialog stays open meanwhile.
    void SetCommandHandler(std::function<void(int)> handler) { m_onCommand = std::move(handler); }

    bool EditLabel(std::string& text) override;
    bool EditTag(std::string& text, int& frame) override;
    bool EditComment(std::string& text, bool& useBuiltInFont) override;
    bool EditPart(CPartAttributes& part) override;

private:
    QWidget* m_pParent;
    std::function<void(int)> m_onCommand;
};
