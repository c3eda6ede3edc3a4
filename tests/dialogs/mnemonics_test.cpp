// Every "(&X)" text of the dialogs of both editors and of the net programs is a mnemonic: no
// label, button or group box shows a literal "&", no two shown controls of one window share a
// letter, and Alt with the letter takes the keyboard focus to the control the text names.
//
// With TEBRIX_GRAB_DIR=<folder> the test leaves a picture of every dialog there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// A control that a mnemonic reaches: Alt with `key` must give the focus to `focus` (or, for a
// group box, to a control inside it).
struct STarget {
    QChar key;
    QString text;
    QWidget* focus;
    bool inside;
};

// Checks what `dialog` shows: no literal "&"; one control per letter among the shown labels,
// buttons and group boxes; and Alt with each letter of a label, check box, radio button or
// group box lands the focus on its control, also where a menu title carries the letter too.
// Push buttons are not pressed: they run commands.
void CheckMnemonics(QWidget& dialog, const char* name) {
    SCOPED_TRACE(name);
    for (const std::string& text : LiteralAmpersands(dialog))
        ADD_FAILURE() << "shows a literal \"&\": " << text;

    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    formtest::Grab(&dialog, name);

    std::map<QChar, std::vector<QString>> owners;
    std::vector<STarget> targets;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        const QChar key = Mnemonic(label->text());
        QWidget* buddy = label->buddy();
        if (key.isNull() || !buddy || !Shown(dialog, label) || !Shown(dialog, buddy)) continue;
        owners[key].push_back(label->text());
        targets.push_back({key, label->text(), buddy, false});
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const QChar key = Mnemonic(button->text());
        if (key.isNull() || !Shown(dialog, button)) continue;
        owners[key].push_back(button->text());
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            targets.push_back({key, button->text(), button, false});
    }
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        const QChar key = Mnemonic(group->title());
        if (key.isNull() || !Shown(dialog, group)) continue;
        owners[key].push_back(group->title());
        targets.push_back({key, group->title(), group, true});
    }
    for (const auto& [key, texts] : owners) {
        if (texts.size() < 2) continue;
        std::string all;
        for (const QString& t : texts) all += " \"" + t.toStdString() + "\"";
        ADD_FAILURE() << "Alt+" << QString(key).toStdString() << " belongs to" << all;
    }

    // Twice each: a letter that a menu title shares must not take turns between the two.
    for (const STarget& t : targets)
        for (int press = 1; press <= 2; ++press) {
            if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
            QTest::keyClick(&dialog, static_cast<Qt::Key>(t.key.unicode()), Qt::AltModifier);
            QWidget* now = QApplication::focusWidget();
            const bool reached = t.inside ? now && t.focus->isAncestorOf(now) : now == t.focus;
            EXPECT_TRUE(reached) << "Alt+" << QString(t.key).toStdString() << " of \""
                                 << t.text.toStdString() << "\" (press " << press
                                 << ") left the focus on "
                                 << (now ? now->metaObject()->className() : "nothing");
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            // A check box or radio button shows its click for a moment; let it end.
            if (auto* button = qobject_cast<QAbstractButton*>(t.focus)) {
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
    CheckMnemonics(findForm, "find");

    CLblAtrb label;
    CLblAtrbForm labelForm(label);
    CheckMnemonics(labelForm, "label");
    CTagAtrb tag;
    CTagAtrbForm tagForm(tag);
    CheckMnemonics(tagForm, "tag");
    CCmntAtrb comment;
    CCmntAtrbForm commentForm(comment, nullptr);
    CheckMnemonics(commentForm, "comment");

    CSetLib setLib(profile, messages);
    CSetLibForm setLibForm(setLib);
    CheckMnemonics(setLibForm, "setlib");
    CSetFSize sheetSize(profile, messages);
    CSetFSizeForm sheetSizeForm(sheetSize);
    CheckMnemonics(sheetSizeForm, "sheetsize");
    CFrameCreationForm frameForm([](int) {});
    CheckMnemonics(frameForm, "framecreation");
    CPrinterSetup printer;
    CPrinterSetupForm printerForm(printer);
    CheckMnemonics(printerForm, "printersetup");

    CPrintOpt printOpt;
    CPrintOptForm printOptForm(printOpt);
    CheckMnemonics(printOptForm, "printopt");
    CEditorOptions options;
    CPartMethod method(options, [](int) {});
    CPartMethodForm methodForm(method);
    CheckMnemonics(methodForm, "partmethod");
    CTimeSet timeSet;
    CTimeSetForm timeSetForm(timeSet);
    CheckMnemonics(timeSetForm, "timeset");

    CJumpDlg jump(nullptr);
    CJumpDlgForm jumpForm(jump);
    CheckMnemonics(jumpForm, "jump");
    CPtType pasteKind;
    pasteKind.m_bAskKind = true;
    CPtTypeForm pasteKindForm(pasteKind, {});
    CheckMnemonics(pasteKindForm, "pttype");
    CSetLayer pages([](int) {}, options);
    CSetLayerForm pagesForm(pages);
    CheckMnemonics(pagesForm, "setlayer");

    CPartNumbering numbering;
    CSelPart selPart(numbering);
    CSelPartForm selPartForm(selPart);
    CheckMnemonics(selPartForm, "selpart");
    CPartAtrb partAtrb;
    partAtrb.m_strLibName = "GATE";
    CPartAtrbForm partAtrbForm(partAtrb);
    CheckMnemonics(partAtrbForm, "partatrb");
}

TEST_F(Mnemonics, DialogsOfTheLibraryEditor) {
    ASSERT_TRUE(
        platform::fs::CopyFile(libedit::test::Fixture("small.LB3"), folder / "LIB/small.LB3"));
    CDvoDlgForm main;
    ASSERT_TRUE(main.Logic().OpenLibrary(folder / "LIB/small.LB3"));
    CheckMnemonics(main, "libedit");

    CDvoDlg& dlg = main.Logic();
    CPtnData& pattern = libedit::test::AddPattern(dlg.Library(), "DIP");
    CRename rename(&dlg.List());
    CRenameForm renameForm(rename, main);
    CheckMnemonics(renameForm, "rename");
    CRename1 rename1(&dlg.List());
    CRenameForm rename1Form(rename1, main);
    CheckMnemonics(rename1Form, "rename1");
    CDvoAttb attributes(main);
    attributes.m_strPrefix = "U";
    attributes.m_pPattern = &pattern;
    attributes.m_pPatterns = &dlg.Library().m_Patterns;
    CDvoAttbForm attributesForm(attributes, main);
    CheckMnemonics(attributesForm, "dvoattb");
    CPtnEd patterns(main, dlg.Library(), dlg.List(), &pattern);
    CPtnEdForm patternsForm(patterns);
    CheckMnemonics(patternsForm, "ptned");
    CRnPtn patternName(dlg.Library());
    CRnPtnForm patternNameForm(patternName, main);
    CheckMnemonics(patternNameForm, "rnptn");
    CPtnSize patternSize;
    CPtnSizeForm patternSizeForm(patternSize, main);
    CheckMnemonics(patternSizeForm, "ptnsize");
    CUsePtn used;
    used.m_Names = {"IC1"};
    CUsePtnForm usedForm(used);
    CheckMnemonics(usedForm, "useptn");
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
        CheckMnemonics(*dialog, program.name);
    }
}

}  // namespace
