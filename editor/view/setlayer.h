// The modeless sheet-page dialog "回路図ﾍﾟｰｼﾞ表示・編集" (resource 155): thirty check boxes
// "１ページ" .. "３０ページ" (control 1070 + page) of which exactly one, the page being edited, is
// checked. Every choice takes effect at once: the dialog posts its state to the view that owns
// it, which copies it into the drawing.
//
// One dialog object lives with each editing view; its window exists from the page command
// until it is closed. The page chosen last is remembered for the whole editor
// (CEditorOptions::m_nRememberedPage): the dialog always opens on it, whichever drawing it
// opens for.
//
// The posted message: 21 asks the view to apply edit page, visible mask and highlight flag;
// 1 or 2 ask it to close the window (the object stays with the view).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

struct CEditorOptions;

class CSetLayer {
public:
    static constexpr int kResourceId = 155;
    static constexpr int kPageCount = 30;
    static constexpr int kFirstPageBox = 1070;
    static constexpr int kHighLightBox = 1024;
    // What the posted message asks of the view.
    static constexpr int kApply = 21;
    static constexpr int kClose = 2;

    // `post` delivers a message to the owner view after the current event; `options` are the
    // editor's, which keep the page chosen last and the mouse-moved flag.
    CSetLayer(std::function<void(int)> post, CEditorOptions& options)
        : m_post(std::move(post)), m_options(options) {}

    // Carried through unchanged: the document's visible pages (bit n = page n).
    std::uint16_t m_wLayerMask = 0xFF;
    // The chosen page, 0 .. 29.
    int m_nEditLayer = 0;
    // The document's highlight-edit-page setting, carried by the hidden box 1024.
    int m_bHighLightEditLayer = 0;

    // Opening: the page chosen last replaces the page the view put in, and only its box is
    // checked.
    void OnInitDialog();
    // A click on the box of page i (also one already checked): only that box is checked, the
    // view is told.
    void SelectEditPage(int page);
    // Enter: ignored, the dialog stays open.
    void OnOK() {}
    // "閉じる", Escape or the window's close box: the view applies the state and closes.
    void OnCancel();

    bool IsChecked(int page) const {
        return page >= 0 && page < kPageCount && m_bChecked[static_cast<std::size_t>(page)];
    }
    bool IsHighLightChecked() const { return m_bHighLightBox; }

private:
    // The edit page from the lowest checked box (unchanged when none is), the highlight flag
    // from box 1024.
    void SaveChkBoxData();
    // The floating objects are drawn again on the next move when the mouse moved since the
    // last choice.
    void NoteMouseMoved();
    void CheckOnly(int page);

    std::function<void(int)> m_post;
    CEditorOptions& m_options;
    std::array<bool, kPageCount> m_bChecked{};
    bool m_bHighLightBox = false;
};
