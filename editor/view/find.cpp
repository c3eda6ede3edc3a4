/*
 * Searches the texts of the view's drawing and keeps the hits as rows, and loads and saves the
 * seven search options through the kOptions table. Search walks each data list of the document,
 * skips deleted objects and those on other pages, and hands each chosen text to Test, which
 * filters with Matches and inserts through AddRow in text order. SelectRow and SortByColumn then
 * work on these rows, whose object pointers point into the document.
 */
#include "editor/view/find.h"

#include <algorithm>

#include "drawing/partindex.h"
#include "drawing/partlibtable.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfont.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "editor/view/qarnview.h"
#include "editor/view/viewsettings.h"
#include "parts/qarnpart.h"
#include "platform/profile/profile.h"
#include "platform/trace/trace.h"

namespace {

// The options and their keys, in the order the settings file has always listed them.
struct COption {
    const platform::CIntSetting& setting;
    // A member pointer, so one loop loads and saves every flag.
    bool CFind::*flag;
};
// Entries reach SetAll in this order.
constexpr COption kOptions[] = {
    {editorsettings::kSearchComplete, &CFind::m_bComplete},
    {editorsettings::kSearchPartNum, &CFind::m_bPartNum},
    {editorsettings::kSearchPartVal, &CFind::m_bPartVal},
    {editorsettings::kSearchPartLibName, &CFind::m_bPartLibName},
    {editorsettings::kSearchTag, &CFind::m_bTag},
    {editorsettings::kSearchLabel, &CFind::m_bLabel},
    {editorsettings::kSearchComment, &CFind::m_bComment},
};

platform::Profile EditorProfile() {
    // A new profile on each call, so each load and save goes to the file as it stands.
    return platform::Profile(platform::ChooseSettingsFile(kEditorSettingsFile));
}

bool TextLess(const std::string& a, const std::string& b) {
    // std::string compares its chars as unsigned bytes (char_traits<char>::lt).
    return a < b;
}

}  // namespace

CPoint CFindResult::Position() const {
    // A row without an object sits at (0, 0).
    return m_pObj ? m_pObj->GetP1() : CPoint{};
}

void CFind::LoadOptions(const platform::Profile& profile) {
    // Any nonzero stored value sets the flag.
    for (const COption& o : kOptions) this->*o.flag = profile.Get(o.setting) != 0;
}

bool CFind::SaveOptions(platform::Profile& profile) const {
    std::vector<platform::CProfileEntry> entries;
    // Flags are written as 1 or 0 only.
    for (const COption& o : kOptions) entries.emplace_back(o.setting, this->*o.flag ? 1 : 0);
    return profile.SetAll(entries);
}

void CFind::LoadOptions() {
    LoadOptions(EditorProfile());
}

void CFind::SaveOptions() const {
    platform::Profile profile = EditorProfile();
    // The next opening reads the options from the file: one it cannot take is lost.
    if (!SaveOptions(profile) && m_pView) m_pView->SaySettingsNotSaved(profile);
}

void CFind::OnInitDialog() {
    LoadOptions();
    // Cleared so that the caller can tell whether this opening moved the view.
    m_bJumped = false;
}

void CFind::OnCancel() {
    platform::trace::Trace("Options saved.", "CFind::OnCancel()");
    SaveOptions();
}

bool CFind::CanSearch() const {
    // m_bComplete only changes how texts match, so it does not enable a search.
    return m_bPartNum || m_bPartVal || m_bPartLibName || m_bTag || m_bLabel || m_bComment;
}

bool CFind::Matches(std::string_view text, std::string_view pattern, bool complete) {
    // An empty pattern matches only empty texts when complete and every text otherwise; "R1"
    // without complete matches "R10".
    return complete ? text == pattern : text.find(pattern) != std::string_view::npos;
}

void CFind::Search(std::string_view pattern) {
    platform::trace::Trace("Search.", "CFind::OnOK()");
    // Rows are cleared even when the search is not run, so a search with no kind chosen leaves no
    // rows.
    m_listResult.clear();
    if (!m_pView || !CanSearch()) return;
    CQarnDoc& doc = *m_pView->GetDocument();
    // The generations only: floating data is not searched.
    for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n) {
        for (auto& p : *list) {
            CQarnObj& obj = *p;
            if (obj.IsDeleted() || obj.GetLayer() != doc.m_nEditLayer) continue;
            switch (obj.GetType()) {
                case QARN_LABEL:
                    if (m_bLabel)
                        Test(obj, static_cast<CQarnLabel&>(obj).GetText(), pattern,
                             FIND_IMAGE_LABEL);
                    break;
                case QARN_TAG:
                    if (m_bTag)
                        Test(obj, static_cast<CQarnTag&>(obj).GetText(), pattern, FIND_IMAGE_TAG);
                    break;
                case QARN_COMMENT:
                    if (m_bComment) {
                        // Only what the comment shows: the font suffix is not searched.
                        if (const std::string* stored = static_cast<CQarnComment&>(obj).GetText()) {
                            // The visible text lives until Test has copied it into the row.
                            const std::string visible(VisibleCommentText(*stored));
                            Test(obj, &visible, pattern, FIND_IMAGE_COMMENT);
                        }
                    }
                    break;
                case QARN_PART: {
                    auto& part = static_cast<CQarnPart&>(obj);
                    // Each text that matches gives its own row.
                    if (m_bPartNum) Test(obj, part.GetRef(), pattern, FIND_IMAGE_PART);
                    if (m_bPartVal) Test(obj, part.GetName(), pattern, FIND_IMAGE_PART);
                    // A part without a library index has no library name to test.
                    if (m_bPartLibName && part.GetPartIndex())
                        Test(obj, &part.GetPartIndex()->GetName(), pattern, FIND_IMAGE_PART);
                    break;
                }
                default:
                    break;
            }
        }
    }
}

void CFind::Test(CQarnObj& obj, const std::string* text, std::string_view pattern, int image) {
    // An object without the text never matches, not even the empty pattern.
    if (!text || !Matches(*text, pattern, m_bComplete)) return;
    AddRow({*text, &obj, image});
}

void CFind::AddRow(CFindResult result) {
    // upper_bound puts a new row after any equal texts, so two parts both named "R1" stay in the
    // order they were found.
    const auto at = std::upper_bound(m_listResult.begin(), m_listResult.end(), result,
                                     [](const CFindResult& a, const CFindResult& b) {
                                         return TextLess(a.m_strText, b.m_strText);
                                     });
    m_listResult.insert(at, std::move(result));
}

void CFind::SelectRow(int row) {
    // A negative or too large row, such as when nothing is selected, is ignored.
    if (!m_pView || row < 0 || row >= static_cast<int>(m_listResult.size())) return;
    m_ptJump = m_listResult[row].Position();
    m_pView->JumpToPoint(m_ptJump);
    m_bJumped = true;
}

void CFind::SortByColumn(int column) {
    auto by = [column](const CFindResult& a, const CFindResult& b) {
        // Column 1 sorts by x, 2 by y, and any other column by text.
        if (column == 1) return a.Position().x < b.Position().x;
        if (column == 2) return a.Position().y < b.Position().y;
        return TextLess(a.m_strText, b.m_strText);
    };
    // A stable sort keeps the previous order among rows with equal keys.
    std::stable_sort(m_listResult.begin(), m_listResult.end(), by);
}
