// The paste-kind step "新規図面枠作成" (resource 169): which text object a line of pasted
// plain text becomes. Its radio buttons and Cancel are shown only when paste asks for the kind
// of pasted text; the frame-creation command shows the dialog with "終了" and "図面ｻｲｽﾞ指定"
// alone.
#pragma once

class CPtType {
public:
    static constexpr int kResourceId = 169;
    static constexpr int kRadioTag = 1045;
    static constexpr int kRadioLabel = 1046;
    static constexpr int kRadioComment = 1047;
    // Object kinds of the drawing model.
    static constexpr int kTag = 5;
    static constexpr int kLabel = 4;
    static constexpr int kComment = 6;

    // In and out: the kind; a value outside 4 .. 6 opens as a comment.
    int m_nType = kComment;
    // Set by paste: the kind choice and Cancel are shown.
    bool m_bAskKind = false;

    // Opening: the kind kept within 4 .. 6.
    void OnInitDialog() {
        if (m_nType < kLabel || m_nType > kComment) m_nType = kComment;
    }
    // The radio button of the kind.
    int CheckedRadio() const {
        return m_nType == kTag ? kRadioTag : m_nType == kLabel ? kRadioLabel : kRadioComment;
    }
    // A click on a radio button.
    void OnRadio(int id) {
        if (id == kRadioTag) m_nType = kTag;
        if (id == kRadioLabel) m_nType = kLabel;
        if (id == kRadioComment) m_nType = kComment;
    }
};
