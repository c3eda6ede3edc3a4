// The side-file records in their four forms, the library name field and its search in the
// settings, the ".por" rows and the pin-number table lines of a change list.
#include "parts/embeddedfile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "parts/pinnumbertable.h"
#include "parts/refnumbertables.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks a record byte for byte: the bytes given at their offsets, zero everywhere else.
void ExpectRecord(const Bytes& record, std::size_t size,
                  const std::map<std::size_t, std::string>& pieces) {
    ASSERT_EQ(record.size(), size);
    Bytes expected(size, 0);
    for (const auto& [at, text] : pieces)
        for (std::size_t i = 0; i < text.size(); ++i)
            expected[at + i] = static_cast<std::uint8_t>(text[i]);
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(record[i], expected[i]) << "offset " << i;
}

// The four forms with a payload "AB\0C" (4 bytes), tag "POR" and file name "X.lb3". The
// length field is the little-endian 4; tag and name are zero-filled.
TEST(EmbeddedRecordTest, FourFormsByteForByte) {
    using namespace std::string_literals;
    const std::string payload = "AB\0C"s;
    struct Case {
        EmbeddedForm form;
        std::size_t size, payloadAt, lengthAt, tagAt, nameAt;
    } cases[] = {
        {EmbeddedForm::F95480, 95480, 480, 140, 144, 224},
        {EmbeddedForm::F95400, 95400, 400, 60, 64, 144},
        // The 300 KB forms: payload first, then length, tag and name.
        {EmbeddedForm::F300480, 300480, 140, 300140, 300144, 300224},
        {EmbeddedForm::F300400, 300400, 60, 300060, 300064, 300144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::optional<Bytes> rec = EncodeEmbeddedRecord(c.form, payload, "POR", "X.lb3");
        ASSERT_TRUE(rec);
        ExpectRecord(*rec, c.size,
                     {{0, "\x08"},
                      {c.payloadAt, payload},
                      {c.lengthAt, "\x04\0\0\0"s},
                      {c.tagAt, "POR"},
                      {c.nameAt, "X.lb3"}});

        EmbeddedRecord back = DecodeEmbeddedRecord(c.form, *rec);
        EXPECT_EQ(back.m_strTag, "POR");
        EXPECT_EQ(back.m_strFileName, "X.lb3");
        EXPECT_EQ(back.m_Payload, payload);
    }
}

TEST(EmbeddedRecordTest, PayloadLimitsAndDamagedFields) {
    // A payload that fills the form exactly fits; one byte more does not.
    EXPECT_TRUE(EncodeEmbeddedRecord(EmbeddedForm::F95480, std::string(95000, 'x'), "PTO", ""));
    EXPECT_FALSE(EncodeEmbeddedRecord(EmbeddedForm::F95480, std::string(95001, 'x'), "PTO", ""));
    EXPECT_TRUE(EncodeEmbeddedRecord(EmbeddedForm::F300480, std::string(300000, 'x'), "PTO", ""));
    EXPECT_FALSE(EncodeEmbeddedRecord(EmbeddedForm::F300480, std::string(300001, 'x'), "PTO", ""));

    // A length field larger than the payload is clamped; tag and name without a terminator
    // end one byte before the end of their fields.
    Bytes rec(95400, 'z');
    rec[0] = 8;
    rec[60] = 0xFF;
    rec[61] = 0xFF;
    rec[62] = 0xFF;
    rec[63] = 0xFF;
    EmbeddedRecord r = DecodeEmbeddedRecord(EmbeddedForm::F95400, rec);
    EXPECT_EQ(r.m_nLengthField, 0xFFFFFFFFu);
    EXPECT_EQ(r.m_Payload, std::string(95000, 'z'));
    EXPECT_EQ(r.m_strTag, std::string(79, 'z'));
    EXPECT_EQ(r.m_strFileName, std::string(255, 'z'));
}

TEST(EmbeddedRecordTest, LibraryNameField) {
    struct Case {
        const char* path;
        const char* field;
    } cases[] = {
        {"C:\\LIBS\\Power.lb3", "POWER.lb3"},
        {"D:\\X\\ana.Lib", "ANA.LIB"},
        {"/home/u/LIB/Logic74.LB3", "LOGIC74.lb3"},  // our own paths use "/"
        {"lone.lb3", "LONE.lb3"},
        // ".LB3" wins over an earlier ".LIB"; the separator is the last one before it.
        {"C:\\A.LIB\\B\\x.lb3", "X.lb3"},
        // The trail byte of ソ (0x83 0x5C) is no separator.
        {"C:\\\x83\x5C\x83\x74\x83\x67.lb3", "\x83\x5C\x83\x74\x83\x67.lb3"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LibraryNameField(c.path), c.field) << c.path;
}

TEST(EmbeddedRecordTest, LibraryIsFoundInTheSettingsOrNotAtAll) {
    const std::string settings =
        "[CommentFont]\r\nFace=C:\\fonts\\power.lb3\r\n"  // another section: not a library
        "[Library]\r\nLIB0=C:\\A\\logic.lb3\r\nLIB1=C:\\B\\power.lb3\r\nLIB2=C:\\C\\x.LIB\r\n"
        "[Recent File List]\r\nFile1=C:\\D\\power.lb3\r\n";
    EXPECT_EQ(FindLibraryByNameField(settings, "POWER.LB3"), "C:\\B\\power.lb3");
    EXPECT_EQ(FindLibraryByNameField(settings, "X.LIB"), "C:\\C\\x.LIB");
    // No match leaves nothing (not the last path tried).
    EXPECT_EQ(FindLibraryByNameField(settings, "ANALOG.LB3"), "");
    EXPECT_EQ(FindLibraryByNameField("", "POWER.LB3"), "");
}

TEST(PorFileTest, RowsOf100BytesRoundTrip) {
    RefNumberTables t;
    t.m_PartRows = {"74LS04:2,3,+*@,U", "RES:5,0,+*@,R"};
    t.m_PrefixRows = {"U:3", "R:6"};
    const std::string bytes = EncodePorFile(t);
    ASSERT_EQ(bytes.size(), 6u * 100);
    EXPECT_EQ(bytes.substr(0, 17), std::string("74LS04:2,3,+*@,U") + '\0');
    EXPECT_EQ(bytes.substr(200, 13), std::string("endendend99:") + '\0');
    EXPECT_EQ(bytes.substr(300, 3), "U:3");
    EXPECT_EQ(bytes.substr(500, 13), "endendend99M:");
    EXPECT_EQ(bytes.find_first_not_of('\0', 513), std::string::npos);

    PorContents back = DecodePorFile(bytes, kPorRowSize);
    EXPECT_EQ(back.m_Tables, t);
    EXPECT_EQ(back.m_strLastPartName, "RES");
    EXPECT_FALSE(back.m_bTruncated);

    // Only the end rows: empty tables and no last part name.
    back = DecodePorFile(EncodePorFile(RefNumberTables{}), kPorRowSize);
    EXPECT_TRUE(back.m_Tables.m_PartRows.empty());
    EXPECT_TRUE(back.m_Tables.m_PrefixRows.empty());
    EXPECT_EQ(back.m_strLastPartName, "");
}

// Rows of the oldest drawings: 25 bytes.
std::string Rows25(std::initializer_list<std::string> rows) {
    std::string out;
    for (const std::string& r : rows) out += r + std::string(25 - r.size(), '\0');
    return out;
}

TEST(PorFileTest, RowsAreBoundedAndTerminated) {
    // A row without terminator ends at its last byte; a short last row counts as it is.
    const std::string bytes =
        std::string(100, 'A') + "endendend99:" + std::string(88, '\0') + "U:1";
    PorContents c = DecodePorFile(bytes, kPorRowSize);
    ASSERT_EQ(c.m_Tables.m_PartRows.size(), 1u);
    EXPECT_EQ(c.m_Tables.m_PartRows[0], std::string(99, 'A'));
    EXPECT_EQ(c.m_Tables.m_PrefixRows, std::vector<std::string>{"U:1"});

    // A table of more rows than it can hold keeps 999 and still finds the prefix rows.
    std::string many;
    for (int i = 0; i < 1500; ++i) {
        std::string row = "P" + std::to_string(i) + ":1,0,+*@,U";
        many += row + std::string(100 - row.size(), '\0');
    }
    RefNumberTables prefixes;
    prefixes.m_PrefixRows = {"U:1501"};
    many += EncodePorFile(prefixes);
    c = DecodePorFile(many, kPorRowSize);
    EXPECT_EQ(c.m_Tables.m_PartRows.size(), kRefTableRows - 1);
    EXPECT_EQ(c.m_Tables.m_PrefixRows, std::vector<std::string>{"U:1501"});
    EXPECT_EQ(c.m_strLastPartName, "P1499");

    // 25-byte rows: read to the end row; an empty row before it empties everything.
    c = DecodePorFile(Rows25({"A:1,0,+*@,R", "endendend99:", "R:2", "endendend99M:"}),
                      kPorOldRowSize);
    EXPECT_EQ(c.m_Tables.m_PartRows, std::vector<std::string>{"A:1,0,+*@,R"});
    EXPECT_EQ(c.m_Tables.m_PrefixRows, std::vector<std::string>{"R:2"});
    EXPECT_EQ(c.m_strLastPartName, "A");
    c = DecodePorFile(Rows25({"A:1,0,+*@,R", "B:1,0,+*@,R"}), kPorOldRowSize);
    EXPECT_TRUE(c.m_bTruncated);
    EXPECT_TRUE(c.m_Tables.m_PartRows.empty());
}

TEST(PorFileTest, OneNameRuleForWriterAndReader) {
    EXPECT_EQ(PorFileName("A.drw"), "A.por");
    EXPECT_EQ(PorFileName("回路.v2.drw"), "回路.v2.por");
    EXPECT_EQ(PorFileName("noext"), "noext.por");
}

TEST(PinTableTest, ChangeListLines) {
    const std::string changes =
        "U1 3 U7 5\r\n"
        "  U1   4  U7   9999  \r\n"  // extra blanks around the fields
        "R2 1 R9 2";                 // a last line without line end
    EXPECT_EQ(ChangeListToPinTable(changes), "U7 3 5\r\nU7 4 9999\r\nR9 1 2\r\n");
    EXPECT_EQ(FindRenamedReference(changes, "U1"), "U7");
    EXPECT_EQ(FindRenamedReference(changes, "R2"), "R9");
    EXPECT_EQ(FindRenamedReference(changes, "U7"), std::nullopt);
    // The first line naming the reference wins.
    EXPECT_EQ(FindRenamedReference("U1 3 U7 5\r\nU1 3 U8 4\r\n", "U1"), "U7");

    // Nothing cuts a long list: a renaming after 5000 bytes is found.
    std::string longList;
    while (longList.size() < 6000) longList += "X9 1 X9 1\r\n";
    longList += "U5 1 U6 1\r\n";
    EXPECT_EQ(FindRenamedReference(longList, "U5"), "U6");
}

}  // namespace
