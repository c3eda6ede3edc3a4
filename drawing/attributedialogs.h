// The attribute dialogs belong to the editor; the drawing objects' Attribute asks for them
// through this interface, which the document's services give (drawing/docservices.h). The
// editor implements it; this base class, for programs without windows, cancels every dialog.
//
// Each call presets the dialog with the fields given, runs it modally and, on OK, writes the
// fields back and returns true. Texts are CP932 bytes.
#pragma once

#include <string>

class CPartIndex;

// The fields of the part attribute dialog: the part's reference (at most 16 bytes), its name or
// value (at most 50 bytes; a power symbol's net name), its block (one-based), and the library
// entry it is bound to with that entry's name.
struct CPartAttributes {
    std::string m_strRef;
    std::string m_strName;
    int m_nUseBlock = 1;
    const CPartIndex* m_pPartIndex = nullptr;
    std::string m_strLibName;
};

class CAttributeDialogs {
public:
    virtual ~CAttributeDialogs() = default;

    // Label text dialog (at most 30 bytes, upper case).
    virtual bool EditLabel(std::string& text) {
        (void)text;
        return false;
    }
    // Tag dialog: text (at most 30 bytes) and frame kind 0..3, -1 when none is chosen.
    virtual bool EditTag(std::string& text, int& frame) {
        (void)text;
        (void)frame;
        return false;
    }
    // Comment dialog: visible text (at most 63 bytes) and the built-in-font choice.
    virtual bool EditComment(std::string& text, bool& useBuiltInFont) {
        (void)text;
        (void)useBuiltInFont;
        return false;
    }
    // Part attribute dialog: on OK the reference, the name and the block as edited.
    virtual bool EditPart(CPartAttributes& part) {
        (void)part;
        return false;
    }
};
