// The model of the dialog "新規図面枠作成": the kind it opens with and keeps, and what it shows
// for frame creation and for a paste of plain text.
#include "editor/view/pttype.h"

#include <gtest/gtest.h>

namespace {

using EPurpose = CPtType::EPurpose;

// A kind outside label .. comment opens as a comment; the radio button shown checked is the
// kind's; a click on a radio button sets its kind, a click elsewhere nothing.
TEST(PtType, OpensWithAKnownKindAndTakesTheClickedOne) {
    struct Case {
        int preset;
        int opened;
        int radio;
    } const cases[] = {
        {0, 6, 1047}, {3, 6, 1047}, {4, 4, 1046}, {5, 5, 1045}, {6, 6, 1047}, {7, 6, 1047},
    };
    for (const Case& c : cases) {
        CPtType dialog(EPurpose::PasteKind);
        dialog.m_nType = c.preset;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_nType, c.opened) << c.preset;
        EXPECT_EQ(dialog.CheckedRadio(), c.radio) << c.preset;
    }
    // Clicks on a dialog that shows a label.
    struct Click {
        int radio;
        int kind;
    } const clicks[] = {{1045, 5}, {1046, 4}, {1047, 6}, {1044, 4}, {1048, 4}};
    for (const Click& c : clicks) {
        CPtType dialog(EPurpose::PasteKind);
        dialog.m_nType = 4;
        dialog.OnInitDialog();
        dialog.OnRadio(c.radio);
        EXPECT_EQ(dialog.m_nType, c.kind) << c.radio;
    }
}

// Frame creation shows the note and the sheet-size button, never the kinds or Cancel; a paste
// the kinds and Cancel, never the note or the sheet-size button.
TEST(PtType, ShowsTheSizeButtonForAFrameAndTheKindsForAPaste) {
    const CPtType frame(EPurpose::FrameCreation);
    EXPECT_TRUE(frame.ShowsSheetSize());
    EXPECT_FALSE(frame.ShowsKinds());
    EXPECT_FALSE(frame.ShowsCancel());
    EXPECT_EQ(frame.Note(),
              "図面枠を描いて、名前を付けて保存してください。\n"
              "図面のｻｲｽﾞは「図面ｻｲｽﾞ指定」で変えられます。");

    const CPtType paste(EPurpose::PasteKind);
    EXPECT_FALSE(paste.ShowsSheetSize());
    EXPECT_TRUE(paste.ShowsKinds());
    EXPECT_TRUE(paste.ShowsCancel());
    EXPECT_EQ(paste.Note(), "");
    // Both open as a comment.
    EXPECT_EQ(paste.m_nType, 6);
    EXPECT_EQ(frame.m_nType, 6);
}

}  // namespace
