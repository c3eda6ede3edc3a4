// The part's attribute operation: the dialog runs until the texts hold no blank, the part
// takes the result, and a new reference carries the drawing's pin swaps with it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "drawing/attributedialogs.h"
#include "drawing/qarndoc.h"
#include "partfolder.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"

namespace {

// Answers the part dialog from a script: each answer is the reference, name and block the
// user leaves in it, or nullopt for Cancel. Records what each run was preset with.
class ScriptedDialogs : public CAttributeDialogs {
public:
    bool EditPart(CPartAttributes& part) override {
        m_seen.push_back(part);
        if (m_next >= m_answers.size() || !m_answers[m_next]) {
            ++m_next;
            return false;
        }
        const CPartAttributes& a = *m_answers[m_next++];
        part.m_strRef = a.m_strRef;
        part.m_strName = a.m_strName;
        part.m_nUseBlock = a.m_nUseBlock;
        return true;
    }
    static CPartAttributes Answer(std::string ref, std::string name, int block) {
        CPartAttributes a;
        a.m_strRef = std::move(ref);
        a.m_strName = std::move(name);
        a.m_nUseBlock = block;
        return a;
    }
    std::vector<std::optional<CPartAttributes>> m_answers;
    std::vector<CPartAttributes> m_seen;
    std::size_t m_next = 0;
};

class PartAttributeTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        m_services.dialogs = &m_dialogs;
    }
    std::unique_ptr<CQarnPart> U1() {
        auto part = MakePart("74LS04", {100, 100});
        part->SetRef("U1");
        part->SetName("74LS04");
        part->SetBlock(2);
        return part;
    }
    ScriptedDialogs m_dialogs;
};

TEST_F(PartAttributeTest, BlanksAreRefusedAndTheDialogComesBackWithThePartsValues) {
    auto part = U1();
    m_dialogs.m_answers = {ScriptedDialogs::Answer("U 1", "X", 1),
                           ScriptedDialogs::Answer("U5", "74 LS04", 1),
                           ScriptedDialogs::Answer("U5", "74HC04", 4)};
    EXPECT_TRUE(part->Attribute(m_services, nullptr));
    EXPECT_EQ(m_services.messages,
              (std::vector<std::string>{"参照名にスペースは使えません。  ",
                                        "部品名または値にスペースは使えません。  "}));
    ASSERT_EQ(m_dialogs.m_seen.size(), 3u);
    for (const CPartAttributes& preset : m_dialogs.m_seen) {
        EXPECT_EQ(preset.m_strRef, "U1");
        EXPECT_EQ(preset.m_strName, "74LS04");
        EXPECT_EQ(preset.m_nUseBlock, 3);
        EXPECT_EQ(preset.m_pPartIndex, FindPart("74LS04"));
        EXPECT_EQ(preset.m_strLibName, "74LS04");
    }
    EXPECT_EQ(*part->GetRef(), "U5");
    EXPECT_EQ(*part->GetName(), "74HC04");
    EXPECT_EQ(part->GetBlock(), 3);

    // Cancel, also after a refusal, leaves the part as it was.
    m_dialogs.m_answers = {ScriptedDialogs::Answer("U 9", "X", 1), std::nullopt};
    m_dialogs.m_next = 0;
    EXPECT_FALSE(part->Attribute(m_services, nullptr));
    EXPECT_EQ(*part->GetRef(), "U5");
    EXPECT_EQ(part->GetBlock(), 3);
}

// Through the document: the floating part's new reference carries the drawing's own pin swaps;
// confirming without a change writes nothing; the file beside the program is not touched until
// the drawing is saved.
TEST_F(PartAttributeTest, NewReferenceCarriesTheDrawingsPinSwaps) {
    CQarnDoc doc(m_services);
    PartNumbering(doc).m_PinTable.Set("U1 1 2\r\nU1 3 4\r\nU2 5 6\r\n");
    ASSERT_TRUE(doc.AddData(U1()));

    m_dialogs.m_answers = {ScriptedDialogs::Answer("U1", "74LS04", 3)};
    EXPECT_TRUE(doc.AttributeTmp());
    EXPECT_EQ(PartNumbering(doc).m_PinTable.Text(), "U1 1 2\r\nU1 3 4\r\nU2 5 6\r\n");

    m_dialogs.m_answers.push_back(ScriptedDialogs::Answer("U7", "74LS04", 3));
    EXPECT_TRUE(doc.AttributeTmp());
    EXPECT_EQ(PartNumbering(doc).m_PinTable.Text(),
              "U1 1 2\r\nU7 1 2\r\nU1 3 4\r\nU7 3 4\r\nU2 5 6\r\n");
    EXPECT_FALSE(Exists("tmp.pto99"));

    // Another drawing's table is not touched.
    CQarnDoc other(m_services);
    PartNumbering(other).m_PinTable.Set("U1 9 9\r\n");
    m_dialogs.m_answers.push_back(ScriptedDialogs::Answer("U8", "74LS04", 3));
    EXPECT_TRUE(doc.AttributeTmp());
    EXPECT_EQ(PartNumbering(other).m_PinTable.Text(), "U1 9 9\r\n");
}

}  // namespace
