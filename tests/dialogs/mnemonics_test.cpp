// Every "(&X)" text of the dialogs of both editors and of the net programs is a mnemonic: no
// label, button or group box shows a literal "&", no two shown controls of one window share a
// letter, and Alt with the letter takes the keyboard focus to the control the text names. Each
// dialog's table names that control itself (through the form, never through the label), so a
// label tied to the wrong field shows.
//
// With TEBRIX_GRAB_DIR=<folder> the test leaves a picture of every dialog there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/docmessage.h"
#include "editor/ui/findform.h"
#include "editor/ui/handoverforms.h"
#include "editor/ui/jumpdlgform.h"
#include "editor/ui/partatrbform.h"
#include "editor/ui/printoptform.h"
#include "editor/ui/pttypeform.h"
#include "editor/ui/selpartform.h"
#include "editor/ui/setlayerform.h"
#include "editor/ui/settingsforms.h"
#include "editor/ui/textatrbforms.h"
#include "editor/view/editoroptions.h"
#include "libedit/ui/dvodlgform.h"
#include "libedit/ui/libeditforms.h"
#include "libedit/ui/ptnedform.h"
#include "nettools/check/datacheckdlg.h"
#include "nettools/mentor/mentornetdlg.h"
#include "nettools/native/binarynetdlg.h"
#include "nettools/partslist/partslistdlg.h"
#include "nettools/telesis/telesisnetdlg.h"
#include "parts/partnumbering.h"
#include "tests/editor/ui/formtest.h"
#include "tests/libedit/libedittest.h"

namespace {

// The letter of a text's mnemonic: the character after a single "&" ("&&" stands for an "&"
// of its own); a null character when the text has none.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// Whether a widget that takes mnemonics still shows an "&" of the text: a doubled "&&", or a
// lone "&" at the very end.
bool ShowsAmpersandAsMnemonicOwner(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (i + 1 == text.size() || text[i + 1] == '&') return true;
        ++i;
    }
    return false;
}

bool IsRichText(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The texts under `root` that would show a literal "&", shown or hidden: a label shows its
// "&" unless it has a buddy to take the mnemonic; buttons and group boxes always take it.
std::vector<std::string> LiteralAmpersands(QWidget& root) {
    std::vector<std::string> found;
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (IsRichText(label)) continue;
        const QString text = label->text();
        if (label->buddy() ? ShowsAmpersandAsMnemonicOwner(text) : text.contains('&'))
            found.push_back("label \"" + text.toStdString() + "\"");
    }
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (ShowsAmpersandAsMnemonicOwner(button->text()))
            found.push_back("button \"" + button->text().toStdString() + "\"");
    for (QGroupBox* group : root.findChildren<QGroupBox*>())
        if (ShowsAmpersandAsMnemonicOwner(group->title()))
            found.push_back("group \"" + group->title().toStdString() + "\"");
    return found;
}

bool Shown(QWidget& root, QWidget* w) {
    return w->isVisibleTo(&root) && w->isEnabled();
}

// One mnemonic of a dialog as the dialog's design fixes it: Alt with `key` must give the
// keyboard focus to `control`, or for a group box to a control inside it.
struct SReach {
    char key;
    QWidget* control;
};

// The one check box, radio button or group box under `root` that carries `text` itself.
QWidget* Carrier(QWidget& root, const char* text) {
    const QString wanted = QString::fromUtf8(text);
    std::vector<QWidget*> found;
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (button->text() == wanted) found.push_back(button);
    for (QGroupBox* group : root.findChildren<QGroupBox*>())
        if (group->title() == wanted) found.push_back(group);
    EXPECT_EQ(found.size(), 1u) << "controls showing \"" << text << "\"";
    return found.size() == 1 ? found.front() : nullptr;
}

std::string Describe(const QWidget* w) {
    if (!w) return "nothing";
    std::string text = w->metaObject()->className();
    if (!w->objectName().isEmpty()) text += " \"" + w->objectName().toStdString() + "\"";
    return text;
}

// Checks what `dialog` shows: no literal "&"; one control per letter among the shown labels,
// buttons and group boxes; the letters of the shown labels, check boxes, radio buttons and
// group boxes are exactly those of `reach`; and Alt with each letter of `reach` lands the
// focus on the control named there, also where a menu title carries the letter too. Push
// buttons are not pressed: they run commands.
void CheckMnemonics(QWidget& dialog, const char* name, const std::vector<SReach>& reach) {
    SCOPED_TRACE(name);
    for (const std::string& text : LiteralAmpersands(dialog))
        ADD_FAILURE() << "shows a literal \"&\": " << text;

    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    formtest::Grab(&dialog, name);

    std::map<QChar, std::vector<QString>> owners;
    // The letters that move the focus, with the text that shows each.
    std::map<QChar, QString> focusing;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        const QChar key = Mnemonic(label->text());
        QWidget* buddy = label->buddy();
        if (key.isNull() || !buddy || !Shown(dialog, label) || !Shown(dialog, buddy)) continue;
        owners[key].push_back(label->text());
        focusing[key] = label->text();
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const QChar key = Mnemonic(button->text());
        if (key.isNull() || !Shown(dialog, button)) continue;
        owners[key].push_back(button->text());
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            focusing[key] = button->text();
    }
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        const QChar key = Mnemonic(group->title());
        if (key.isNull() || !Shown(dialog, group)) continue;
        owners[key].push_back(group->title());
        focusing[key] = group->title();
    }
    for (const auto& [key, texts] : owners) {
        if (texts.size() < 2) continue;
        std::string all;
        for (const QString& t : texts) all += " \"" + t.toStdString() + "\"";
        ADD_FAILURE() << "Alt+" << QString(key).toStdString() << " belongs to" << all;
    }

    // The table and the dialog name the same letters.
    std::map<QChar, QWidget*> expected;
    for (const SReach& r : reach) {
        ASSERT_NE(r.control, nullptr) << "Alt+" << r.key << " names no control";
        EXPECT_TRUE(expected.emplace(QChar(r.key), r.control).second)
            << "Alt+" << r.key << " is twice in the table";
        EXPECT_TRUE(focusing.count(QChar(r.key)))
            << "Alt+" << r.key << " is shown by no label, check box, radio button or group box";
    }
    for (const auto& [key, text] : focusing)
        EXPECT_TRUE(expected.count(key)) << "Alt+" << QString(key).toStdString() << " of \""
                                         << text.toStdString() << "\" is missing from the table";

    // Twice each: a letter that a menu title shares must not take turns between the two.
    for (const SReach& r : reach)
        for (int press = 1; press <= 2; ++press) {
            const bool inside = qobject_cast<QGroupBox*>(r.control) != nullptr;
            if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
            QTest::keyClick(&dialog, static_cast<Qt::Key>(r.key), Qt::AltModifier);
            QWidget* now = QApplication::focusWidget();
            const bool reached = inside ? now && r.control->isAncestorOf(now) : now == r.control;
            EXPECT_TRUE(reached) << "Alt+" << r.key << " of \""
                                 << focusing[QChar(r.key)].toStdString() << "\" (press " << press
                                 << ") left the focus on " << Describe(now) << ", not on "
                                 << Describe(r.control);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            // A check box or radio button shows its click for a moment; let it end.
            if (auto* button = qobject_cast<QAbstractButton*>(r.control)) {
                EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }));
            }
            QApplication::processEvents();
        }
    // The menus stay within reach.
    for (QMenuBar* bar : dialog.findChildren<QMenuBar*>()) EXPECT_TRUE(bar->isEnabled());
    dialog.hide();
}

class CMessages : public CSetLibHost {
public:
    platform::interaction::Answer Message(std::string_view, platform::interaction::Buttons,
                                          platform::interaction::Icon) override {
        return platform::interaction::Answer::Ok;
    }
    std::vector<std::string> ChooseLibraryFiles() override { return {}; }
};

class Mnemonics : public ::testing::Test {
protected:
    libedit::test::CEditorFolder folder;
};

TEST_F(Mnemonics, DialogsOfTheSchematicEditor) {
    platform::Profile profile(folder / "Tebrix_Drafter.INI");
    folder.Write("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + (folder / "LIB/a.LB3") + "\r\n");
    CMessages messages;

    CFind find;
    CFindForm findForm(find);
    CheckMnemonics(findForm, "find",
                   {{'S', findForm.TextEdit()},
                    {'P', findForm.Box(IDC_FIND_COMPLETE)},
                    {'N', findForm.Box(IDC_FIND_PARTNUM)},
                    {'V', findForm.Box(IDC_FIND_PARTVAL)},
                    {'B', findForm.Box(IDC_FIND_PARTLIBNAME)},
                    {'T', findForm.Box(IDC_FIND_TAG)},
                    {'L', findForm.Box(IDC_FIND_LABEL)},
                    {'C', findForm.Box(IDC_FIND_COMMENT)}});

    CLblAtrb label;
    CLblAtrbForm labelForm(label);
    CheckMnemonics(labelForm, "label", {{'S', labelForm.TextEdit()}});
    CTagAtrb tag;
    CTagAtrbForm tagForm(tag);
    CheckMnemonics(tagForm, "tag",
                   {{'S', tagForm.TextEdit()}, {'F', Carrier(tagForm, "枠の種類(&F)")}});
    CCmntAtrb comment;
    CCmntAtrbForm commentForm(comment, nullptr);
    CheckMnemonics(commentForm, "comment", {{'S', commentForm.TextEdit()}});

    CSetLib setLib(profile, messages, StandardErrorMessages());
    CSetLibForm setLibForm(setLib);
    CheckMnemonics(setLibForm, "setlib", {{'L', setLibForm.List()}});
    CSetFSize sheetSize(profile, messages);
    CSetFSizeForm sheetSizeForm(sheetSize);
    CheckMnemonics(sheetSizeForm, "sheetsize",
                   {{'W', sheetSizeForm.WidthEdit()}, {'H', sheetSizeForm.HeightEdit()}});
    CPtType frame(CPtType::EPurpose::FrameCreation);
    CPtTypeForm frameForm(frame, {});
    CheckMnemonics(frameForm, "framecreation", {});
    CPrinterSetup printer;
    CPrinterSetupForm printerForm(printer);
    CheckMnemonics(printerForm, "printersetup",
                   {{'N', printerForm.PrinterList()},
                    {'Z', printerForm.PaperList()},
                    {'O', Carrier(printerForm, "縦(&O)")},
                    {'A', Carrier(printerForm, "横(&A)")}});

    CPrintOpt printOpt;
    CPrintOptForm printOptForm(printOpt);
    CheckMnemonics(printOptForm, "printopt",
                   {{'F', Carrier(printOptForm, "図面枠(&F)")},
                    {'N', Carrier(printOptForm, "ﾊﾟｰﾂ番号(&N)")},
                    {'V', Carrier(printOptForm, "ﾊﾟｰﾂ名(&V)")},
                    {'A', printOptForm.AutoResolution()}});
    CEditorOptions options;
    CPartMethod method(options, [](int) {});
    CPartMethodForm methodForm(method);
    CheckMnemonics(methodForm, "partmethod", {});
    CTimeSet timeSet;
    CTimeSetForm timeSetForm(timeSet);
    CheckMnemonics(timeSetForm, "timeset", {});

    CJumpDlg jump(nullptr);
    CJumpDlgForm jumpForm(jump);
    CheckMnemonics(jumpForm, "jump", {{'X', jumpForm.EditX()}, {'Y', jumpForm.EditY()}});
    CPtType pasteKind(CPtType::EPurpose::PasteKind);
    CPtTypeForm pasteKindForm(pasteKind, {});
    CheckMnemonics(pasteKindForm, "pttype",
                   {{'T', pasteKindForm.Radio(CPtType::kRadioTag)},
                    {'L', pasteKindForm.Radio(CPtType::kRadioLabel)},
                    {'C', pasteKindForm.Radio(CPtType::kRadioComment)}});
    CSetLayer pages([](int) {}, options);
    CSetLayerForm pagesForm(pages);
    CheckMnemonics(pagesForm, "setlayer", {});

    CPartNumbering numbering;
    CSelPart selPart(numbering);
    CSelPartForm selPartForm(selPart);
    CheckMnemonics(selPartForm, "selpart",
                   {{'L', selPartForm.LibraryList()}, {'N', selPartForm.NameEdit()}});
    CPartAtrb partAtrb;
    partAtrb.m_strLibName = "GATE";
    CPartAtrbForm partAtrbForm(partAtrb);
    CheckMnemonics(partAtrbForm, "partatrb", {});
}

TEST_F(Mnemonics, DialogsOfTheLibraryEditor) {
    ASSERT_TRUE(
        platform::fs::CopyFile(libedit::test::Fixture("small.LB3"), folder / "LIB/small.LB3"));
    platform::CMemoryClipboard clipboard;
    CDvoDlgForm main(clipboard);
    ASSERT_TRUE(main.Logic().OpenLibrary(folder / "LIB/small.LB3"));
    CheckMnemonics(main, "libedit",
                   {{'V', main.PinNameEdit()},
                    {'M', main.PinNumberEdit()},
                    {'B', main.BlockSpin()},
                    {'H', main.HideBox()}});

    CDvoDlg& dlg = main.Logic();
    CPtnData& pattern = libedit::test::AddPattern(dlg.Library(), "DIP");
    CRename rename(&dlg.List());
    CRenameForm renameForm(rename, main);
    CheckMnemonics(renameForm, "rename", {{'N', renameForm.NameEdit()}});
    CRename1 rename1(&dlg.List());
    CRenameForm rename1Form(rename1, main);
    CheckMnemonics(rename1Form, "rename1", {{'N', rename1Form.NameEdit()}});
    CDvoAttb attributes(main);
    attributes.m_strPrefix = "U";
    attributes.m_pPattern = &pattern;
    attributes.m_pPatterns = &dlg.Library().m_Patterns;
    CDvoAttbForm attributesForm(attributes, main);
    CheckMnemonics(attributesForm, "dvoattb",
                   {{'X', attributesForm.Edit(1031)},
                    {'Y', attributesForm.Edit(1032)},
                    {'R', attributesForm.Edit(1042)},
                    {'B', attributesForm.Edit(1019)},
                    {'P', attributesForm.UsePattern()}});
    CPtnEd patterns(main, dlg.Library(), dlg.List(), &pattern);
    CPtnEdForm patternsForm(patterns);
    CheckMnemonics(patternsForm, "ptned", {});
    CRnPtn patternName(dlg.Library());
    CRnPtnForm patternNameForm(patternName, main);
    CheckMnemonics(patternNameForm, "rnptn", {{'N', patternNameForm.NameEdit()}});
    CPtnSize patternSize;
    CPtnSizeForm patternSizeForm(patternSize, main);
    CheckMnemonics(patternSizeForm, "ptnsize",
                   {{'X', patternSizeForm.XEdit()}, {'Y', patternSizeForm.YEdit()}});
    CUsePtn used;
    used.m_Names = {"IC1"};
    CUsePtnForm usedForm(used);
    CheckMnemonics(usedForm, "useptn", {});
}

TEST_F(Mnemonics, DialogsOfTheNetPrograms) {
    platform::Profile settings(folder / "Tebrix_PartNet.INI");
    using namespace nettools;
    const struct {
        const char* name;
        std::function<std::unique_ptr<CNetToolDlg>()> make;
    } programs[] = {
        {"Tebrix_WireA", [&] { return std::make_unique<CMentorNetDlg>(g_WireA, settings); }},
        {"Tebrix_WireB", [&] { return std::make_unique<CBinaryNetDlg>(g_WireB, settings); }},
        {"Tebrix_WireT", [&] { return std::make_unique<CTelesisNetDlg>(g_WireT, settings); }},
        {"Tebrix_Verify", [&] { return std::make_unique<CDataCheckDlg>(g_Verify, settings); }},
        {"Tebrix_Bom", [&] { return std::make_unique<CPartsListDlg>(g_Bom, settings); }},
    };
    for (const auto& program : programs) {
        std::unique_ptr<CNetToolDlg> dialog = program.make();
        // Their labelled fields and check boxes stay hidden in every program.
        CheckMnemonics(*dialog, program.name, {});
    }
}

}  // namespace
