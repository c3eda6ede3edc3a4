// The pattern dialog's three small dialogs: CRnPtn (dialog 146, "パターン名") asks for a pattern
// name, CPtnSize (dialog 147, "パターンのサイズ") for a pattern's size in grid steps, and CUsePtn
// (dialog 148, "パターンの削除") shows which parts still use a pattern that was to be deleted.
//
// The caller fills the model, runs the dialog and on OK reads it back. OK checks what was
// entered; a refusal shows its message and keeps the dialog open with the entered text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libedit/libedithost.h"

class CDvoData;

class CRnPtn {
public:
    static constexpr int kResourceId = 146;
    static constexpr int kNameControl = 1038;
    static constexpr std::size_t kMaxBytes = 8;

    // The library whose pattern names are taken.
    explicit CRnPtn(const CDvoData& library) : m_Library(library) {}

    std::string m_strName;     // CP932, in and out
    std::string m_strCaption;  // UTF-8; empty keeps "パターン名"
    std::string Caption() const { return m_strCaption.empty() ? "パターン名" : m_strCaption; }

    // An empty name becomes the first free "NEW_" name; the name it opens with is remembered.
    void OnInitDialog();
    // The rule of the name edit: at most 8 bytes.
    static std::optional<std::string> EditText(std::string_view current, std::string_view proposed);
    // A changed name must follow the pattern-name rules and be free; the name the dialog opened
    // with is always accepted.
    bool OnOK(libedit::CLibEditHost& host) const;

private:
    const CDvoData& m_Library;
    std::string m_strInitial;
};

class CPtnSize {
public:
    static constexpr int kResourceId = 147;
    static constexpr int kXControl = 1039;
    static constexpr int kYControl = 1040;
    static constexpr std::size_t kMaxChars = 2;
    static constexpr int kMaxX = 20;
    // Bytes of the ".LIB" pattern record's rows, ((10X + 8) / 8) x (10Y + 1), at most.
    static constexpr long long kMaxBytes = 3999;

    // The pattern's size in dots, in and out.
    int m_nWidth = 21;
    int m_nHeight = 21;
    // The edits' texts and the size in grid steps they opened with.
    std::string m_strEditX;
    std::string m_strEditY;
    int m_nShownX = 0;
    int m_nShownY = 0;

    void OnInitDialog();
    // The rule of the edits: at most two characters, digits and a leading minus sign.
    static std::optional<std::string> EditText(std::string_view current, std::string_view proposed);
    // An edit's text as a signed integer: its leading sign and digits, 0 when there are none.
    static int EditInt(std::string_view text);
    // A changed size is checked and becomes 10X + 1 by 10Y + 1 dots; an unchanged one keeps
    // the pattern's size as it is, also when it is not a whole number of grid steps.
    bool OnOK(libedit::CLibEditHost& host);
};

class CUsePtn {
public:
    static constexpr int kResourceId = 148;
    static constexpr int kListControl = 1041;

    // The names of the list lines whose part uses the pattern (CP932).
    std::vector<std::string> m_Names;
    // The names as the sorted list box shows them.
    std::vector<std::string> SortedNames() const;
};
