// The main dialog: its menu and greyed states, the part commands, and the pin panel's
// sequences.
#include "libedit/dvodlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/libedit/libedittest.h"

using libedit::Answer;
using libedit::EKey;
using libedit::test::CDlgFixture;
using libedit::test::CEditorFolder;
using libedit::test::CScriptHost;
using libedit::test::Fixture;
using libedit::test::ListText;

namespace {

// The helpers wrap the fixture's dialog so the tests read as list rows, keys and pins.
class DlgTest : public CDlgFixture {
protected:
    // The list's item data is the part; aliases share one part, so two rows may return the same
    // pointer.
    CPartInfo* Part(int item) { return dlg.List().GetItemData(item); }
    // Keys go to the view, which moves the pin cursor.
    void Key(EKey key) { dlg.View().OnKeyDown(key); }
    const CDvoDlg::SPinPanel& Panel() { return dlg.Panel(); }
    // Each stored number begins with a letter (D, or H when hidden). A block without a number
    // shows that letter alone, for example "D5 D D".
    std::string Numbers(const CPinInfo* pin) {
        std::string out;
        for (const auto& n : pin->m_Numbers) out += (out.empty() ? "" : " ") + n;
        return out;
    }
};

// --- Menu ----------------------------------------------------------------------------------------

TEST_F(DlgTest, MenuEntries) {
    // Popup titles are recorded with id -1; items with id 0 are skipped.
    std::vector<std::pair<int, std::string>> entries;
    for (const auto& popup : CDvoDlg::Menu()) {
        entries.emplace_back(-1, popup.text);
        for (const auto& item : popup.items)
            if (item.id) entries.emplace_back(item.id, item.text);
    }
    const std::vector<std::pair<int, std::string>> expected{
        {-1, "部品の作成/保存(&M)"},
        {32805, "新しい部品ﾗｲﾌﾞﾗﾘの作成(&L)"},
        {32772, "新しい部品の作成(&N)..."},
        {57601, "保存済み部品を開く(&O)"},
        {57604, "部品と部品ﾗｲﾌﾞﾗﾘの保存(&H)"},
        {57603, "部品と部品ﾗｲﾌﾞﾗﾘの上書き保存(&S)\tCtrl+S"},
        {57665, "終了(&X)"},
        {-1, "部品の編集(&E)"},
        {57635, "部品の切り取り(&t)\tCtrl+X"},
        {57634, "部品のコピー(&C)\tCtrl+C"},
        {57637, "部品の貼り付け(&P)\tCtrl+V"},
        {57632, "部品の削除(&D)\tDel"},
        {32776, "部品名の変更(&R)..."},
        {32773, "別名の作成(&S)..."},
        {32771, "図形属性変更(&A)..."},
        {-1, "ピン(&P)"},
        {32775, "空きピンの挿入(&I)\tCtrl+I"},
        {32774, "ピンの削除(&D)\tCtrl+D"},
        {-1, "パターン(&T)"},
        {32787, "パターンの編集(&E)..."},
        {-1, "ヘルプ(&H)"},
        {57664, "Tebrix_LibEditorバージョン情報(&A)..."},
    };
    EXPECT_EQ(entries, expected);
    std::string keys;
    for (const auto& a : CDvoDlg::Accelerators())
        keys +=
            (a.key ? std::string(1, a.key) : std::string("Del")) + "=" + std::to_string(a.id) + " ";
    EXPECT_EQ(keys, "C=57634 D=32774 I=32775 N=57600 O=57601 S=57603 V=57637 X=57635 Del=57632 ");
}

TEST_F(DlgTest, GreyedStates) {
    auto enabled = [this] {
        std::string out;
        // The result holds one digit per id, in this order, so reordering the list changes every
        // expected string.
        for (int id : {32775, 32774, 32771, 32776, 32773, 57632, 57634, 57635, 57637, 32787,
                       1049,  1050,  32805, 32772, 57601, 57603, 57604, 57665, 57664, 57600})
            out += dlg.IsCommandEnabled(id) ? '1' : '0';
        return out;
    };
    // Nothing selected: the part and pin commands are greyed; pattern editing and the
    // listings are always offered.
    EXPECT_EQ(enabled(), "00000000011111111111");
    OpenSmall();
    host.SetFocus(libedit::EWindow::View);
    // With a part open and the focus in the view, the first five ids turn on.
    EXPECT_EQ(enabled(), "11111000011111111111");
    // Delete, copy and cut need the focus in the list; paste also a part on the clipboard.
    host.SetFocus(libedit::EWindow::List);
    // Moving the focus to the list turns on three more; the ninth waits for the clipboard.
    EXPECT_EQ(enabled(), "11111111011111111111");
    // Copying fills the clipboard, so every id is enabled.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_COPY));
    EXPECT_EQ(enabled(), "11111111111111111111");
    // A greyed command gives nothing, by menu or key.
    dlg.List().SetCurSel(-1);
    // OnCommand returns false for a greyed id and does nothing, so all three rows remain.
    EXPECT_FALSE(dlg.OnCommand(ID_LIB_EDIT_CLEAR));
    EXPECT_EQ(dlg.List().GetCount(), 3);
    EXPECT_FALSE(dlg.OnCommand(ID_LIB_EDIT_COPY));
}

// --- Part commands -------------------------------------------------------------------------------

TEST_F(DlgTest, NewPartGoesBeforeTheSelectedName) {
    OpenSmall();
    // The click lands on the third row (index 2), which is R.
    dlg.List().OnLButtonDown(5, 2 * dlg.List().GetLineHeight() + 3);  // R
    // host.names answers successive name dialogs in order: IC1 is taken and refused, then R10 is
    // accepted.
    host.names = {"IC1", "R10"};  // the first is taken: refused, the dialog stays
    host.halfPitch = 1;
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_PART));
    EXPECT_EQ(host.captions, std::vector<std::string>{"新しい部品"});
    EXPECT_EQ(host.messages, std::vector<std::string>{"部品名 IC1 は既に存在しています"});
    // The new name is inserted at the selected index, so it goes before R and becomes the
    // selection.
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= R10 R");
    EXPECT_EQ(dlg.List().GetCurSel(), 2);
    EXPECT_EQ(dlg.NameField(), "R10");
    CPartInfo* part = Part(2);
    EXPECT_EQ(dlg.View().GetPartInfo(), part);
    // A new part starts with prefix U, a size of 2 x 2 and one block; its half pitch comes from
    // the host's answer of 1.
    EXPECT_EQ(part->m_strPrefix, "U");
    EXPECT_EQ((std::vector<int>{part->m_nX, part->m_nY, part->m_nBlocks, part->m_nHalfPitch}),
              (std::vector<int>{2, 2, 1, 1}));
    EXPECT_TRUE(dlg.View().GetHalfPitch());
    EXPECT_EQ(dlg.Library().m_Parts.size(), 3u);
    EXPECT_EQ(dlg.Library().m_bModified, 1);
    // The new row is marked red, while the untouched rows keep the default colour.
    EXPECT_EQ(dlg.List().GetItemColor(2), platform::raster::RGB(255, 0, 0));
    EXPECT_EQ(dlg.List().GetItemColor(0), CColList::kDefaultColour);
    // The default name is the first free NEWNAMEn; a cancelled dialog changes nothing.
    host.names.clear();
    dlg.OnCommand(ID_LIB_NEW_PART);
    // With no scripted name the dialog is cancelled, and the count stays at 4.
    EXPECT_EQ(dlg.List().GetCount(), 4);
}

TEST_F(DlgTest, NewAliasStandsAboveItsNameAndAllNamesTurnRed) {
    OpenSmall();
    host.names = {"IC9"};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_ALIAS));
    EXPECT_EQ(host.captions, std::vector<std::string>{"新しい別名"});
    // The alias is inserted at the selected index, 0, above IC1.
    EXPECT_EQ(ListText(dlg.List()), "IC9 IC1= IC2= R");
    EXPECT_EQ(dlg.List().GetCurSel(), 0);
    EXPECT_EQ(Part(0), Part(1));
    // IC9, IC1 and IC2 all name one part, so all three rows turn red while R stays default.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dlg.List().GetItemColor(i), platform::raster::RGB(255, 0, 0));
    EXPECT_EQ(dlg.List().GetItemColor(3), CColList::kDefaultColour);
    EXPECT_EQ(dlg.NameField(), "IC9");
}

TEST_F(DlgTest, RenameAcceptsItsOwnNameAndRefusesAnother) {
    OpenSmall();
    dlg.List().SetCurSel(1);
    // IC1 belongs to another row and is refused with one message; IC2 is the row's own name and is
    // accepted, so the list is unchanged.
    host.names = {"IC1", "IC2"};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_RENAME_PART));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= R");
    host.names = {"IC3"};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_RENAME_PART));
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC3= R");
    EXPECT_EQ(dlg.NameField(), "IC3");
}

TEST_F(DlgTest, DeleteKeepsAPartUntilItsLastName) {
    OpenSmall();
    host.SetFocus(libedit::EWindow::List);
    CPartInfo* ic = Part(0);
    dlg.List().SetCurSel(1);
    // Removing an alias drops only its row, and both parts remain.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_CLEAR));  // IC2, an alias
    EXPECT_EQ(ListText(dlg.List()), "IC1 R");
    EXPECT_EQ(dlg.Library().m_Parts.size(), 2u);
    // The selection stays on index 1: R is shown.
    EXPECT_EQ(dlg.NameField(), "R");
    EXPECT_EQ(dlg.View().GetPartInfo(), Part(1));
    dlg.List().SetCurSel(0);
    // IC1 is the part's last name now, so the part is removed with the row.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_CLEAR));  // IC1, its last name: the part goes
    EXPECT_EQ(dlg.Library().m_Parts.size(), 1u);
    EXPECT_NE(dlg.Library().m_Parts[0].get(), ic);
    // The selection is at 0 again, so R goes and the list becomes empty.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_EDIT_CLEAR));
    EXPECT_EQ(dlg.List().GetCount(), 0);
    EXPECT_EQ(dlg.List().GetCurSel(), -1);
    EXPECT_EQ(dlg.View().GetPartInfo(), nullptr);
    EXPECT_EQ(dlg.NameField(), "");
    EXPECT_TRUE(dlg.Library().m_Parts.empty());
    // With no part shown, the panel falls back to one block and disables the spin.
    EXPECT_EQ(Panel().blockMax, 1);
    EXPECT_FALSE(Panel().spinEnabled);
}

TEST_F(DlgTest, AttributesResizeBlocksAndShowThePartAgain) {
    OpenSmall();
    // The cursor moves to left 1 before the dialog, to show that it is reset afterwards.
    Key(EKey::Down);
    host.attributes = [](CDvoAttb& d) {
        // The dialog opens with the part's current values in its edits.
        EXPECT_EQ(d.m_strEditX, "3");
        EXPECT_EQ(d.m_strEditBlocks, "3");
        d.m_strEditBlocks = "4";
        d.m_strEditY = "5";
        d.m_strEditPrefix = "IC";
    };
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_ATTRIBUTES));
    CPartInfo* part = Part(0);
    EXPECT_EQ(part->m_nY, 5);
    EXPECT_EQ(part->m_strPrefix, "IC");
    // Raising the blocks to 4 gives pin A a fourth block with no number.
    EXPECT_EQ(Numbers(part->m_Pins[0].get()), "D1 D11 D21 D");
    int side, pos;
    dlg.View().GetPinCursor(side, pos);
    // After the attributes change, the cursor goes back to position 0.
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(Panel().blockMax, 4);
    EXPECT_EQ(dlg.Library().m_bModified, 1);
}

TEST_F(DlgTest, CloseAndCancel) {
    OpenSmall();
    // Esc and the cancel button reload the pin and never end the dialog.
    dlg.SetPinNumberField("77");
    // Reloading replaces the typed 77 with the stored number 1.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_RELOAD_PIN));
    EXPECT_EQ(Panel().number, "1");
    EXPECT_FALSE(dlg.IsClosing());
    // Without changes nothing is asked.
    EXPECT_TRUE(dlg.OnClose());
    dlg.Library().m_bModified = 1;
    // Answers are used in order: Cancel keeps the dialog open, and No lets it close without
    // saving.
    host.answers = {Answer::Cancel, Answer::No};
    host.messages.clear();
    EXPECT_FALSE(dlg.OnClose());
    EXPECT_EQ(host.messages, std::vector<std::string>{"small.LB3 への変更を保存しますか?"});
    EXPECT_TRUE(dlg.OnClose());
    // The exit command asks the host to close rather than ending the dialog itself.
    dlg.OnCommand(ID_LIB_APP_EXIT);
    EXPECT_EQ(host.closeRequests, 1);
}

// --- Pin panel -----------------------------------------------------------------------------------

TEST_F(DlgTest, UpdateWithoutNumberChangesNothing) {
    OpenSmall();
    Key(EKey::Down);
    // Left 0 and left 1 hold pins A and B; left 2 is empty.
    Key(EKey::Down);  // left 2: no pin
    EXPECT_EQ(Panel().shape, CDvoDlg::kShapeNone);
    EXPECT_FALSE(Panel().numberEnabled);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    EXPECT_EQ(host.messages, std::vector<std::string>{"ピン番号が入っていません。"});
    EXPECT_EQ(Part(0)->m_Pins.size(), 3u);
    // A refused update leaves m_bModified clear, unlike the updates in the hide-box test below.
    EXPECT_EQ(dlg.Library().m_bModified, 0);
}

TEST_F(DlgTest, NewPinAtAnEmptyPosition) {
    OpenSmall();
    Key(EKey::Down);
    Key(EKey::Down);
    // Choosing a shape at an empty position enables the number and name fields.
    dlg.OnShape(CDvoDlg::kShapeNormal);
    EXPECT_TRUE(Panel().numberEnabled);
    EXPECT_TRUE(Panel().nameEnabled);
    dlg.SetPinNumberField("5");
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    ASSERT_EQ(Part(0)->m_Pins.size(), 4u);
    const CPinInfo* pin = Part(0)->m_Pins[3].get();
    EXPECT_EQ(pin->m_strName, "");
    // The pin's side and position come from the cursor, left 2.
    EXPECT_EQ((std::pair{pin->m_nLTRB, pin->m_nPos}), (std::pair{0, 2}));
    EXPECT_EQ(pin->m_nFlags, 0);
    // Only block 1 was typed, so the other two blocks hold the letter alone.
    EXPECT_EQ(Numbers(pin), "D5 D D");
    EXPECT_EQ(dlg.Library().m_bModified, 1);
}

TEST_F(DlgTest, BlockSpinKeepsTypedNumbersUntilTheCursorMoves) {
    OpenSmall();  // cursor on pin A: 1, 11, 21
    EXPECT_TRUE(Panel().spinEnabled);
    EXPECT_EQ(Panel().blockMax, 3);
    // The spin shows the number of the chosen block, 11 for block 2.
    dlg.OnBlockSpin(2);
    EXPECT_EQ(Panel().number, "11");
    EXPECT_FALSE(Panel().nameEnabled);  // name, hide box and shape: block 1 only
    EXPECT_FALSE(Panel().shapesEnabled);
    EXPECT_TRUE(Panel().numberEnabled);
    dlg.SetPinNumberField("99");
    dlg.OnBlockSpin(3);
    EXPECT_EQ(Panel().number, "21");
    dlg.OnBlockSpin(2);
    // The typed 99 is kept for block 2 while the spin moves away and back.
    EXPECT_EQ(Panel().number, "99");
    Key(EKey::Down);
    Key(EKey::Up);
    // Moving the cursor reloads the panel from the part, which drops the untyped 99.
    EXPECT_EQ(Panel().number, "11");
}

TEST_F(DlgTest, HideBoxFollowsBlockOne) {
    OpenSmall();
    dlg.SetHideField(true);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    const CPinInfo* pin = Part(0)->m_Pins[0].get();
    // The hidden state is stored as H in front of block 1's number.
    EXPECT_EQ(Numbers(pin), "H1 D11 D21");
    // On block 2 the box shows block 1's state; an update there gives block 2 that letter.
    dlg.OnBlockSpin(2);
    EXPECT_TRUE(Panel().hide);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    EXPECT_EQ(Numbers(pin), "H1 H11 D21");
    // Any update marks the library changed, even when nothing changed.
    dlg.Library().m_bModified = 0;
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    EXPECT_EQ(dlg.Library().m_bModified, 1);
}

// The fixture part has pins at L0 A, L1 B and R1 Y; inserting or deleting shifts only the cursor's
// side.
TEST_F(DlgTest, InsertAndDeletePositions) {
    OpenSmall();
    auto positions = [this] {
        std::string out;
        for (const auto& p : Part(0)->m_Pins)
            out += std::string(1, "LTRB"[p->m_nLTRB]) + std::to_string(p->m_nPos) + " ";
        return out;
    };
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_INSERT_PIN));  // at left 0
    EXPECT_EQ(positions(), "L1 L2 R1 ");
    EXPECT_EQ(Panel().shape, CDvoDlg::kShapeNone);
    EXPECT_FALSE(Panel().numberEnabled);
    EXPECT_EQ(Panel().number, "");
    // Deleting at the empty left 0 moves A and B back, so A shows at the cursor again.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_DELETE_PIN));  // the empty position: later pins move back
    EXPECT_EQ(positions(), "L0 L1 R1 ");
    EXPECT_EQ(Panel().name, "A");
    // A pin already at the side's end would leave it: the insertion is refused.
    Key(EKey::Down);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_INSERT_PIN));  // at left 1: B goes to 2, the last one
    EXPECT_EQ(positions(), "L0 L2 R1 ");
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_INSERT_PIN));
    // A second insertion would push B past left 2, so it is refused with a message and nothing
    // moves.
    EXPECT_EQ(positions(), "L0 L2 R1 ");
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"ピンが辺の端を越えるため、挿入できません。"});
    // Deleting a pin takes it away and moves the later ones back; the panel shows what now
    // stands at the cursor: nothing, since B was two positions on.
    Key(EKey::Up);
    // Deleting A at left 0 moves B from 2 to 1; left 0 is then empty.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_DELETE_PIN));
    EXPECT_EQ(positions(), "L1 R1 ");
    EXPECT_EQ(Panel().name, "");
    EXPECT_EQ(Panel().shape, CDvoDlg::kShapeNone);
}

// Positions above 255 cannot be stored: under the half grid a side may reach them.
TEST_F(DlgTest, HalfPitchPositionsStopAt255) {
    host.names = {"BIG"};
    host.halfPitch = 1;
    dlg.OnCommand(ID_LIB_NEW_PART);
    // Y 200 on a half-pitch part gives the side positions beyond 255.
    host.attributes = [](CDvoAttb& d) { d.m_strEditY = "200"; };
    dlg.OnCommand(ID_LIB_ATTRIBUTES);
    CPartInfo* part = Part(0);
    dlg.View().SetPinCursor(0, 256);
    dlg.OnShape(CDvoDlg::kShapeNormal);
    dlg.SetPinNumberField("1");
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    // At 256 the update is refused with a message, and no pin is made.
    EXPECT_TRUE(part->m_Pins.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    dlg.View().SetPinCursor(0, 255);
    dlg.OnShape(CDvoDlg::kShapeNormal);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    ASSERT_EQ(part->m_Pins.size(), 1u);
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_INSERT_PIN));  // 255 would become 256
    // Inserting at 255 would push the pin to 256, so it is refused and a second message is added.
    EXPECT_EQ(part->m_Pins[0]->m_nPos, 255);
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(DlgTest, OffGridPositionTakesAPinOnlyOnAHalfPitchPart) {
    OpenSmall();
    dlg.View().SetHalfPitch(true);  // the view on the half grid, the part not
    Key(EKey::Down);                // left 1, between two grid points
    dlg.OnShape(CDvoDlg::kShapeClock);
    // The view is on the half grid but the part is not, so left 1 is off-grid and cannot take a
    // number.
    EXPECT_FALSE(Panel().numberEnabled);
    Key(EKey::Down);  // left 2: a whole grid point
    dlg.OnShape(CDvoDlg::kShapeClock);
    EXPECT_TRUE(Panel().numberEnabled);
}

TEST_F(DlgTest, EnterWithNoPartDoesNothing) {
    dlg.SetPinNumberField("");
    // With no part open, the update returns true and shows no message; the insert is greyed and
    // returns false.
    EXPECT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(dlg.OnCommand(ID_LIB_INSERT_PIN));
}

TEST_F(DlgTest, ShapesStoreTheirFlags) {
    OpenSmall();
    // The table is indexed by the shape value itself, so the loop depends on kShapeNormal to
    // kShapeShort being consecutive and on this order.
    const int expected[] = {0,
                            0,
                            CPinInfo::kClock,
                            CPinInfo::kNegation,
                            CPinInfo::kClock | CPinInfo::kNegation,
                            CPinInfo::kShort};
    for (int shape = CDvoDlg::kShapeNormal; shape <= CDvoDlg::kShapeShort; ++shape) {
        dlg.OnShape(shape);
        ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
        EXPECT_EQ(Part(0)->m_Pins[0]->m_nFlags, expected[shape]);
        // Reloading after each update shows that the stored flags map back to the same shape.
        dlg.OnCommand(ID_LIB_RELOAD_PIN);
        EXPECT_EQ(Panel().shape, shape);
    }
}

}  // namespace
