// What a drawing document needs of the program around it: the user's messages and questions,
// the attribute dialogs, the clipboard and the kind of the placed part. The program makes one
// services object and gives it to every document at construction; the document hands it on to
// whatever of its work needs a service (its objects' Attribute, the part data of its parts).
// The services outlive every document made with them.
//
// The editor implements them with its boxes, dialogs and the desktop's clipboard; programs
// without windows use CStandardDocServices; tests use a recording fake
// (tests/common/fakedocservices.h).
#pragma once

#include <string>

#include "drawing/attributedialogs.h"
#include "drawing/docmessage.h"
#include "drawing/objfactory.h"
#include "platform/clipboard/clipboard.h"

class CDocServices {
public:
    virtual ~CDocServices() = default;

    // Messages to the user: a failed save, a damaged drawing or clipboard block, a numbering
    // or pin-number table that cannot be kept, a side file too large for its record.
    virtual CDocMessageSink& Messages() = 0;
    // Yes/No, exclamation icon, default No: parts of the drawing could not be bound to a
    // library entry when it was opened, and a save would leave them out
    // (MissingPartsQuestion). True saves anyway.
    virtual bool AskSaveWithoutMissingParts(const std::string& utf8Text) = 0;
    virtual CAttributeDialogs& AttributeDialogs() = 0;
    // The clipboard of copy, cut and paste; the drawing travels on it under the format
    // "Qarn QX2 format data" (drawing/qarnclip.h).
    virtual platform::CClipboard& Clipboard() = 0;
    // How the document creates and treats placed parts (parts/qarnpart.h: PlacedPartKind);
    // empty hooks in a program that reads drawings without their parts.
    virtual const CPartKindHooks& PartKind() const = 0;
    // Shows the list of the parts an opening could not bind ("abc.txt" at `path`) in the text
    // viewer `report`, which runs on by itself beside the drawing.
    virtual void ShowMissingPartList(const std::string& path);
};

// The services of a program without windows: messages and the question go to standard error
// as one line "message: <text>" (as the unattended switch writes message boxes), the question
// gets its box's default answer No, every attribute dialog counts as cancelled, and the
// clipboard is one in memory.
class CStandardDocServices : public CDocServices {
public:
    explicit CStandardDocServices(const CPartKindHooks& partKind) : m_partKind(partKind) {}

    CDocMessageSink& Messages() override { return StandardErrorMessages(); }
    bool AskSaveWithoutMissingParts(const std::string& utf8Text) override;
    CAttributeDialogs& AttributeDialogs() override { return m_cancelAll; }
    platform::CClipboard& Clipboard() override { return m_clipboard; }
    const CPartKindHooks& PartKind() const override { return m_partKind; }

private:
    CPartKindHooks m_partKind;
    CAttributeDialogs m_cancelAll;
    platform::CMemoryClipboard m_clipboard;
};
