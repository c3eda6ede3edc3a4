/*
 * Sets the byte budget for a comment's visible text to the smaller of 63 and what CQarnComment
 * leaves. It applies that budget to edits and builds the status and refusal texts from the bytes
 * still free.
 */
#include "editor/cmntatrb.h"

#include <algorithm>

#include "drawing/qarncmnt.h"
#include "editor/textlimit.h"

int CCmntAtrb::TextLimit() {
    return std::min(kMaxBytes, CQarnComment::MaxVisibleBytes());
}

std::optional<std::string> CCmntAtrb::EditText(std::string_view current,
                                               std::string_view proposed) {
    return LimitEditText(current, proposed, static_cast<std::size_t>(TextLimit()), false);
}

int CCmntAtrb::BytesLeft() const {
    return TextLimit() - static_cast<int>(m_strText.size());
}

std::string CCmntAtrb::BytesLeftText() const {
    return "残り " + std::to_string(BytesLeft()) + " バイト";
}

std::string CCmntAtrb::TooLongMessage() const {
    // Used when BytesLeft is negative, so -BytesLeft is the excess: a limit of 55 with a 60-byte
    // text asks for 5 bytes less.
    return "文字列が長すぎます。フォント情報と合わせて" + std::to_string(kMaxBytes) +
           "バイトまでです。あと" + std::to_string(-BytesLeft()) + "バイト減らしてください。";
}
