// The step "新規図面枠作成" (resource 169), one dialog for two callers:
//
// - frame creation, after the frame template has been opened: the note on what to do next,
//   "図面ｻｲｽﾞ指定" (the user sheet-size command to the active drawing, the dialog staying open)
//   and "終了"; its result and its kind are not used;
// - paste of plain text: which text object each pasted line becomes (tag, label or comment),
//   "終了" (OK, the kind taken) and "ｷｬﾝｾﾙ" (nothing pasted).
//
// The model says which controls the form shows and keeps the kind; the form shows only that.
#pragma once

#include <string_view>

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

    // What the dialog is shown for.
    enum class EPurpose { FrameCreation, PasteKind };

    explicit CPtType(EPurpose purpose) : m_ePurpose(purpose) {}

    // In and out: the kind; a value outside 4 .. 6 opens as a comment.
    int m_nType = kComment;

    EPurpose Purpose() const { return m_ePurpose; }
    // The kind buttons and "ｷｬﾝｾﾙ": shown for a paste only.
    bool ShowsKinds() const { return m_ePurpose == EPurpose::PasteKind; }
    bool ShowsCancel() const { return m_ePurpose == EPurpose::PasteKind; }
    // "図面ｻｲｽﾞ指定": shown for frame creation only.
    bool ShowsSheetSize() const { return m_ePurpose == EPurpose::FrameCreation; }
    // The note above the buttons (UTF-8); empty for none.
    std::string_view Note() const;

    // Opening: the kind kept within 4 .. 6.
    void OnInitDialog();
    // The kind's radio button.
    int CheckedRadio() const;
    // A click on a radio button; another id changes nothing.
    void OnRadio(int id);

private:
    EPurpose m_ePurpose;
};
