/*
 * OnInitDialog clamps m_nType into 4 .. 6, CheckedRadio maps the kind to its radio button and
 * OnRadio maps a button back; only frame creation gets a note.
 */
#include "editor/view/pttype.h"

namespace {

constexpr std::string_view kFrameCreationNote =
    "図面枠を描いて、名前を付けて保存してください。\n"
    "図面のｻｲｽﾞは「図面ｻｲｽﾞ指定」で変えられます。";

}  // namespace

std::string_view CPtType::Note() const {
    return m_ePurpose == EPurpose::FrameCreation ? kFrameCreationNote : std::string_view();
}

void CPtType::OnInitDialog() {
    if (m_nType < kLabel || m_nType > kComment) m_nType = kComment;
}

int CPtType::CheckedRadio() const {
    // Any other kind, such as 6, checks the comment button.
    return m_nType == kTag ? kRadioTag : m_nType == kLabel ? kRadioLabel : kRadioComment;
}

void CPtType::OnRadio(int id) {
    if (id == kRadioTag) m_nType = kTag;
    if (id == kRadioLabel) m_nType = kLabel;
    if (id == kRadioComment) m_nType = kComment;
}
