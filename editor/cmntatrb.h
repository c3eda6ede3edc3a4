// The comment dialog "文字入力" (resource 143): the visible text of a comment and its font
// choice. The check box "QXﾌｫﾝﾄを使う" is present but not shown, so m_bUseQxFont comes back as
// preset. The button "ﾌｫﾝﾄ" sends command 32795 to the main frame, which runs the comment-font
// dialog while this one stays open.
//
// A drawing file keeps 63 bytes of a comment's stored text, and the stored text is the visible
// text followed by the suffix of the current comment font. So the edit accepts only as many
// bytes as the suffix leaves (at most 63), shows how many are left, and OK refuses a text that
// no longer fits after a font change made the suffix longer: the comment's font can never be
// lost on the next reload.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CCmntAtrb {
public:
    static constexpr int kResourceId = 143;
    static constexpr int kTextControl = 1012;
    static constexpr int kQxFontCheck = 1013;
    static constexpr int kMaxBytes = 63;

    // 1: draw with the built-in bitmap font (comment style 0).
    int m_bUseQxFont = 0;
    // Visible comment text (CP932), exchanged with edit 1012.
    std::string m_strText;

    // Bytes the visible text may take with the current comment font: at most 63.
    static int TextLimit();
    // The edit control's rule with that limit.
    static std::optional<std::string> EditText(std::string_view current, std::string_view proposed);
    // Bytes still free for m_strText; negative when it is too long for the current font.
    int BytesLeft() const;
    // OK is accepted only when the text fits.
    bool CanAccept() const { return BytesLeft() >= 0; }
    // The status line under the edit (UTF-8).
    std::string BytesLeftText() const;
    // The message shown when OK is refused (UTF-8).
    std::string TooLongMessage() const;
};
