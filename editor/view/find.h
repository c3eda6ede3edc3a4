// The find dialog's logic (CFind): it searches the texts of the labels, tags, comments and parts
// of the view's drawing on the edit page, keeps the hits as rows in ascending text order, and
// moves the view to the object of a selected row while the dialog stays open.
//
// The rows point into the document: while the modal dialog is open nothing may reload the
// drawing or destroy objects (the view is blocked; timers that write copies leave the
// document's objects alone).
//
// Texts are CP932 bytes and compare byte for byte: letter case matters, and the row order is
// the unsigned byte order of the texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawing/geometry.h"

class CQarnObj;
class CQarnView;

namespace platform {
class Profile;
}

// The kind icons of the rows, in image-list order.
enum : int {
    FIND_IMAGE_PART = 0,
    FIND_IMAGE_TAG = 1,
    FIND_IMAGE_LABEL = 2,
    FIND_IMAGE_COMMENT = 3,
};

// Control ids of the dialog (its check boxes send their own ids).
enum : int {
    IDC_FIND_TEXT = 1035,
    IDC_FIND_TAG = 1036,
    IDC_FIND_LABEL = 1037,
    IDC_FIND_COMMENT = 1038,
    IDC_FIND_PARTNUM = 1039,
    IDC_FIND_PARTVAL = 1040,
    IDC_FIND_PARTLIBNAME = 1041,
    IDC_FIND_COMPLETE = 1042,
    IDC_FIND_RESULT = 1043,
};

// One row: the matched text (CP932, its own copy) and the object it belongs to (not owned).
struct CFindResult {
    std::string m_strText;
    CQarnObj* m_pObj = nullptr;
    int m_nImage = 0;
    CPoint Position() const;
};

class CFind {
public:
    explicit CFind(CQarnView* pView = nullptr) : m_pView(pView) {}

    // The seven options from section "Search" of the editor's settings
    // (editor/view/viewsettings.h), and back: false when an option could not be written (the
    // ones after it are not tried). Without a profile: the editor's settings file, and a failed
    // write is reported through the view.
    void LoadOptions(const platform::Profile& profile);
    [[nodiscard]] bool SaveOptions(platform::Profile& profile) const;
    void LoadOptions();
    void SaveOptions() const;

    // Opening: the options from the settings, no jump yet.
    void OnInitDialog();
    // "検索": the rows of the pattern (CP932, exactly as typed), replacing the old ones.
    void Search(std::string_view pattern);
    // "閉じる", Escape or the close box: the options are written.
    void OnCancel();
    // "検索" is enabled while at least one kind is searched (the exact-match box does not count).
    bool CanSearch() const;
    // A row became selected: the view jumps to its object.
    void SelectRow(int row);
    // A click on a column heading: the rows ascending by text (0), x (1) or y (2).
    void SortByColumn(int column);

    const std::vector<CFindResult>& Rows() const { return m_listResult; }
    void ClearRows() { m_listResult.clear(); }

    // The test of one text: with `complete` the text must equal the pattern, else contain it.
    static bool Matches(std::string_view text, std::string_view pattern, bool complete);

    CQarnView* m_pView = nullptr;
    bool m_bJumped = false;
    CPoint m_ptJump;
    bool m_bComplete = true;
    bool m_bPartNum = true;
    bool m_bPartVal = true;
    bool m_bPartLibName = true;
    bool m_bTag = true;
    bool m_bLabel = true;
    bool m_bComment = true;

private:
    void Test(CQarnObj& obj, const std::string* text, std::string_view pattern, int image);
    // Inserted after the rows whose text is not greater: rows stay in ascending text order.
    void AddRow(CFindResult result);

    std::vector<CFindResult> m_listResult;
};
