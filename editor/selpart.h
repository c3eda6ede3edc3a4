// The part selection dialog "部品の選択" (resource 102) that part placement runs before a new
// part follows the cursor: the loaded libraries, the part names of the one selected (aliases
// included, in library order), a name edit, the block figures of the selected entry, and a
// reference prefix that replaces the library's prefix for the part about to be placed. With the
// part-preview option on, the dialog is wider and shows the selected entry as the editing view
// draws parts.
//
// The model: the form shows what it says and hands it the user's choices. It remembers, per
// library, the entry last selected (CPartLib::m_nLastPart); the library, the name and the
// prefix are handed to placement through CPartChoice.
//
// Texts are CP932 except the library names shown, which are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/geometry.h"

class CPartIndex;
class CPartNumbering;

class CSelPart {
public:
    static constexpr int kResourceId = 102;
    static constexpr int kLibraryList = 1004;
    static constexpr int kNameEdit = 1006;
    static constexpr int kPartList = 1007;
    static constexpr int kPrefixEdit = 1053;
    static constexpr int kMaxBlockText = 1062;
    static constexpr int kUseBlockText = 1063;
    static constexpr int kPreview = 1016;
    static constexpr std::size_t kMaxNameBytes = 15;
    static constexpr std::size_t kMaxPrefixBytes = 10;

    // `numbering` is the drawing's: a list change opens its rows, and the block figure shows
    // its current block. Construction makes the next rotation turn the part body and
    // selects no part text.
    explicit CSelPart(CPartNumbering& numbering);

    // In: the library to preselect; out: the library selected (slot of g_pPartLib).
    int m_nLib = 0;
    // In: the part-preview option; the form shows the preview with it.
    bool m_bUsePreview = true;
    // In: the editing view's part-frame option; the preview draws part frames with it.
    bool m_bDisplayPartFrame = false;
    // Results of OK: the chosen name and the prefix, upper case (CP932); empty prefix = none.
    std::string m_strPartName;
    std::string m_strRefPrefix;

    // What the form shows; filled by OnInitDialog and the list changes.
    std::vector<std::string> m_Libraries;  // base names of the loaded libraries (UTF-8)
    std::vector<std::string> m_Parts;      // names of the selected library (CP932)
    int m_nPartSel = -1;                   // the selected part line, -1 none (list hidden)
    std::string m_strNameEdit;             // the name edit's text as last set (CP932)
    std::string m_strMaxBlock;             // static 1062
    std::string m_strUseBlock;             // static 1063
    bool m_bPartListVisible = false;

    // Opening: the library list (a preselected slot beyond it selects the first library), then
    // the part list of the selected library.
    void OnInitDialog();
    // The user selected another library line / part line.
    void OnLibSelChange(int line);
    void OnPartSelChange(int line);
    // OK (also a double click on a part name) with the edits' texts: nullopt closes the dialog
    // with the results set; otherwise the message to show (UTF-8), and the dialog stays open
    // with everything as typed. With a prefix the name is the selected part line's, whatever
    // was typed.
    std::optional<std::string> OnOK(std::string_view nameEdit, std::string_view prefixEdit);

    // The entry of the selected part line, or null.
    CPartIndex* SelectedEntry() const;

    // Typing in the name edit (15 bytes) and the prefix edit (10 bytes).
    static std::optional<std::string> EditName(std::string_view current, std::string_view proposed);
    static std::optional<std::string> EditPrefix(std::string_view current,
                                                 std::string_view proposed);

    // The preview: an entry of X x Y grid units is drawn at one unit per pixel with a 40-pixel
    // margin on every side, its body's bottom-right corner at (10X + 40, 10Y + 40) less the
    // scroll position. ScrollRange is the largest scroll position of a bar for the content
    // extent 10·n + 80 in a client of `client` pixels.
    static CPoint PreviewPartPosition(CSize gridSize, CPoint scroll);
    static int PreviewScrollRange(int gridUnits, int client);
    // One scroll action of a preview bar: line ±10, page ±50, within 0 .. range.
    static int PreviewScrollStep(int pos, int step, int range);

private:
    void FillPartList(int lib);
    void ShowBlocks();

    CPartNumbering& m_numbering;
};
