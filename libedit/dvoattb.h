// The attribute dialog of a part (dialog 138, "図形属性変更"): body size, reference prefix,
// number of blocks and pattern, with a preview of the chosen pattern.
//
// The caller sets the five values and the library's pattern list, runs the dialog and on OK
// reads the values back. The dialog works on the texts of its edits; OK checks them in order and
// reports the first that is wrong, keeping the dialog open.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libedit/libedithost.h"
#include "libedit/ptnview.h"

class CPtnData;

class CDvoAttb {
public:
    static constexpr int kResourceId = 138;
    static constexpr std::size_t kMaxPrefixBytes = 16;

    explicit CDvoAttb(libedit::CLibEditHost& host) : m_Preview(host) {}

    // --- Set by the caller, read back after OK -----------------------------------------------
    int m_nX = 2;                    // body width in grid units
    int m_nY = 2;                    // body height
    int m_nBlocks = 1;               // number of blocks
    std::string m_strPrefix;         // reference prefix, CP932
    CPtnData* m_pPattern = nullptr;  // the part's pattern, or none
    const std::vector<std::unique_ptr<CPtnData>>* m_pPatterns = nullptr;  // not owned

    // --- The dialog's own state (the form shows and edits it) --------------------------------
    std::string m_strEditX;  // digits
    std::string m_strEditY;
    std::string m_strEditBlocks;
    std::string m_strEditPrefix;  // CP932
    bool m_bUsePattern = false;
    // One line per pattern, "%dx%d  %s" of the width and height in grid steps (ten dots to a
    // step) and the name, sorted by text.
    struct SLine {
        std::string text;  // CP932
        CPtnData* pattern;
    };
    std::vector<SLine> m_Lines;
    int m_nSelLine = -1;  // the selected line, -1 for none
    CPtnView m_Preview;

    // Fills the edits, the lines, the check box and the selection from the values.
    void OnInitDialog();
    // The check box "パターンの使用(&P)" changed.
    void OnUsePattern(bool checked);
    // Another line was selected (-1: none).
    void OnPatternSelChange(int line);
    // Checks the edits; false (after its message) keeps the dialog open, true stores them.
    bool OnOK(libedit::CLibEditHost& host);

    // The rules of the edits: the number edits take digits only; the prefix edit turns letters
    // to upper case and takes at most 16 bytes.
    static std::optional<std::string> DigitsText(std::string_view current,
                                                 std::string_view proposed);
    static std::optional<std::string> PrefixText(std::string_view current,
                                                 std::string_view proposed);
    // An edit's text as an integer: its leading digits, 0 when there are none; beyond the range
    // of int it gives INT_MAX.
    static int GetEditInt(std::string_view text);
};
