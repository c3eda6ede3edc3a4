// The name dialogs of the library editor: CRename (dialog 136, "部品名") asks for the name of a
// new part and whether its pins stand on a half grid; CRename1 (dialog 155, "部品名") asks for a
// name when a name is changed or an alias is made.
//
// The caller sets the name (and a caption), runs the dialog and on OK reads the name (and the
// half-pitch choice). OK refuses, with a message and the dialog left open, a name that the name
// rules do not allow and a name that another line of the part-name list already has; the name
// the dialog opened with is always accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "libedit/libedithost.h"

class CColList;

// What CRename and CRename1 share.
class CNameDialog {
public:
    static constexpr std::size_t kMaxBytes = 50;

    // The list whose names are taken; none: every name is free.
    explicit CNameDialog(const CColList* list) : m_pList(list) {}
    virtual ~CNameDialog() = default;

    std::string m_strName;     // CP932, in and out
    std::string m_strCaption;  // UTF-8; empty keeps the dialog's own caption
    // The caption the dialog shows.
    virtual std::string Caption() const { return m_strCaption.empty() ? "部品名" : m_strCaption; }

    // Remembers the name the dialog opens with.
    void OnInitDialog() { m_strInitial = m_strName; }
    // The rule of the name edit: letters become upper case as they are typed; a change that
    // makes the text longer than 50 bytes is refused.
    static std::optional<std::string> EditText(std::string_view current, std::string_view proposed);
    // Checks m_strName; false (after its message) keeps the dialog open.
    bool OnOK(libedit::CLibEditHost& host) const;

private:
    const CColList* m_pList;
    std::string m_strInitial;
};

class CRename : public CNameDialog {
public:
    static constexpr int kResourceId = 136;
    static constexpr int kNameControl = 1022;
    static constexpr int kHalfPitchControl = 1054;
    using CNameDialog::CNameDialog;

    int m_nHalfPitch = 0;  // 1: the new part's pins stand on a half grid
};

class CRename1 : public CNameDialog {
public:
    static constexpr int kResourceId = 155;
    static constexpr int kNameControl = 1055;
    using CNameDialog::CNameDialog;
};
