/*
 * Checks CQx3Reader and CQx3Writer against a text format of comma-separated, percent-escaped
 * fields. ReadToken returns a positive line number for each token, kEnd when the input ends and
 * kBroken for damaged input. A broken state stays until the reader is attached to new input. The
 * reader can read from bytes, from a zero-terminated string or from a FILE*. The writer escapes
 * what the reader would misread and refuses zero bytes, so every other byte comes back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "libstore/qx3reader.h"
#include "libstore/qx3writer.h"

namespace {

// Holds one token and the line number ReadToken returned for it; the defaulted == lets a whole
// vector of tokens be compared in one check.
struct Token {
    std::string text;
    int line;
    bool operator==(const Token&) const = default;
};

// Every token of the input, then the result that ended the reading.
std::vector<Token> ReadAll(CQx3Reader& reader, int* last) {
    std::vector<Token> tokens;
    std::string token;
    int r;
    while ((r = reader.ReadToken(token)) > 0) tokens.push_back({token, r});
    *last = r;
    return tokens;
}

// `last` is the first result that is not positive, which is either kEnd or kBroken.
struct ReadCase {
    const char* name;
    std::string input;
    std::vector<Token> tokens;
    int last;
};

TEST(Qx3Reader, TokensLinesAndEnd) {
    const int kEnd = CQx3Reader::kEnd;
    const int kBroken = CQx3Reader::kBroken;
    const std::vector<ReadCase> cases = {
        {"two fields on one line", "N:abc,X:5\n", {{"N:abc", 1}, {"X:5", 1}}, kEnd},
        {"blank lines, escape, CR LF", "\n\n  A%2CB,\r\nz", {{"A,B", 3}, {"z", 4}}, kEnd},
        {"empty field between commas", "a,,b", {{"a", 1}, {"", 1}, {"b", 1}}, kEnd},
        {"comma before line end gives no field", "a,\nb", {{"a", 1}, {"b", 2}}, kEnd},
        {"last token without line end", "x\nabc", {{"x", 1}, {"abc", 2}}, kEnd},
        {"blanks inside a field are kept", " a b\t,c", {{"a b\t", 1}, {"c", 1}}, kEnd},
        {"CR is not counted as a line", "a\rb\r\nc\n", {{"a", 1}, {"b", 1}, {"c", 2}}, kEnd},
        {"escape stops at a non-digit",
         "%4G,%e9,%7f",
         {{"\x04", 1}, {"\xE9", 1}, {"\x7F", 1}},
         kEnd},
        {"Shift-JIS bytes as they are",
         "\x82\xA0\x81\x5C,\x95\x5C",
         {{"\x82\xA0\x81\x5C", 1}, {"\x95\x5C", 1}},
         kEnd},
        // Damaged input: the reading fails instead of ending quietly.
        {"percent, one character, line feed", "ok\n%A\nmore", {{"ok", 1}}, kBroken},
        {"percent before a comma", "a%,b", {}, kBroken},
        {"percent at the very end", "abc%", {}, kBroken},
        {"percent and one character at the end", "abc%4", {}, kBroken},
        {"escape of zero", "a%00b,c", {}, kBroken},
        {"escape that reads as zero", "%G4", {}, kBroken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQx3Reader reader;
        reader.AttachBytes(c.input);
        int last = 0;
        EXPECT_EQ(ReadAll(reader, &last), c.tokens);
        EXPECT_EQ(last, c.last);
        // The broken flag and the error text must match the final result: there is an error text
        // exactly when reading broke.
        EXPECT_EQ(reader.IsBroken(), c.last == kBroken);
        EXPECT_EQ(reader.ErrorText().empty(), c.last != kBroken);
    }
}

TEST(Qx3Reader, BrokenInputStaysBrokenAndNamesTheLine) {
    CQx3Reader reader;
    reader.AttachBytes("a\nb\nc%4,d\ne\n");
    std::string token;
    EXPECT_EQ(reader.ReadToken(token), 1);
    EXPECT_EQ(reader.ReadToken(token), 2);
    EXPECT_EQ(reader.ReadToken(token), CQx3Reader::kBroken);
    EXPECT_EQ(reader.ReadToken(token), CQx3Reader::kBroken);
    // SkipTo does not get past a broken state either.
    EXPECT_EQ(reader.SkipTo("e"), CQx3Reader::kBroken);
    EXPECT_NE(reader.ErrorText().find("3行目"), std::string::npos) << reader.ErrorText();
    // Attaching again starts afresh.
    reader.AttachString("z");
    EXPECT_EQ(reader.ReadToken(token), 1);
    EXPECT_EQ(token, "z");
}

TEST(Qx3Reader, ZeroBytes) {
    std::string token;
    // In a file's bytes a zero byte is damage...
    const std::string damaged("ab\0c,d", 6);
    CQx3Reader bytes;
    bytes.AttachBytes(damaged);
    EXPECT_EQ(bytes.ReadToken(token), CQx3Reader::kBroken);
    // ...in a zero-terminated text it is the end of the input, and the end stays.
    const char text[] = "ab\0cd";
    CQx3Reader str;
    // AttachString stops at the first zero, so "cd" is never read.
    str.AttachString(text);
    EXPECT_EQ(str.ReadToken(token), 1);
    EXPECT_EQ(token, "ab");
    EXPECT_EQ(str.ReadToken(token), CQx3Reader::kEnd);
    EXPECT_EQ(str.ReadToken(token), CQx3Reader::kEnd);
}

TEST(Qx3Reader, LongTokenIsNotCut) {
    std::string big(40000, 'x');
    // The markers sit on either side of position 32768, so a token cut at either length would not
    // match.
    big[32767] = 'y';
    big[32768] = 'z';
    CQx3Reader reader;
    std::string input = big + ",tail";
    reader.AttachBytes(input);
    std::string token;
    EXPECT_EQ(reader.ReadToken(token), 1);
    EXPECT_EQ(token, big);
    EXPECT_EQ(reader.ReadToken(token), 1);
    EXPECT_EQ(token, "tail");
}

TEST(Qx3Reader, SkipToAndFileSource) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Each "+NAME" opens a block and each "-NAME" closes it; the BAR block is nested inside FOO.
    std::fputs("+FOO,X:1\n+BAR,-BAR\n-FOO,after\n", f);
    std::rewind(f);
    CQx3Reader reader;
    reader.AttachFile(f);
    std::string token;
    EXPECT_EQ(reader.ReadToken(token), 1);
    EXPECT_EQ(reader.SkipToEnd("-FOO"), 0);
    EXPECT_EQ(reader.ReadToken(token), 3);
    EXPECT_EQ(token, "after");
    // Searching for a token that never appears ends the input and returns kEnd.
    EXPECT_EQ(reader.SkipTo("-NONE"), CQx3Reader::kEnd);
    std::fclose(f);
}

TEST(Qx3Writer, EscapesFieldsAndRecords) {
    std::string out;
    CQx3Writer writer;
    writer.AttachString(&out);
    EXPECT_EQ(writer.WriteField("a b%,c"), 0);
    EXPECT_EQ(writer.WriteField(""), 0);
    EXPECT_EQ(writer.EndRecord(), 0);
    EXPECT_EQ(writer.WriteField("\t\x7F\x82\xA0\n"), 0);
    EXPECT_EQ(writer.EndRecord(), 0);
    // A space becomes %20, % becomes %25, a comma becomes %2C, a tab becomes %09 and a line feed
    // becomes %0A. The bytes 0x7F and the Shift-JIS bytes stay as they are. The empty field still
    // takes its separating comma.
    EXPECT_EQ(out, "a%20b%25%2Cc,\n%09\x7F\x82\xA0%0A\n");

    // A zero byte cannot be read back, so it is not written.
    EXPECT_EQ(writer.WriteField(std::string("a\0b", 3)), -1);
    EXPECT_EQ(out, "a%20b%25%2Cc,\n%09\x7F\x82\xA0%0A\n");

    CQx3Writer unattached;
    // A writer with no output attached fails every call with -1.
    EXPECT_EQ(unattached.WriteField("a"), -1);
    EXPECT_EQ(unattached.EndRecord(), -1);
}

TEST(Qx3Writer, EveryByteRoundTripsThroughFileAndString) {
    std::string all;
    // Every byte value from 1 to 255 is included; zero is left out because the writer refuses it.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::vector<std::string> fields = {all, "", "\x82\xA0\x95\x5C", " lead", "trail "};

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    CQx3Writer writer;
    writer.AttachFile(f);
    for (const auto& field : fields) ASSERT_EQ(writer.WriteField(field), 0);
    ASSERT_EQ(writer.EndRecord(), 0);
    // The stream is rewound so the reader starts at the first byte that was written.
    std::rewind(f);

    CQx3Reader reader;
    reader.AttachFile(f);
    std::vector<std::string> read;
    std::string token;
    int r;
    while ((r = reader.ReadToken(token)) > 0) {
        EXPECT_EQ(r, 1);
        read.push_back(token);
    }
    EXPECT_EQ(r, CQx3Reader::kEnd);
    EXPECT_EQ(read, fields);
    std::fclose(f);
}

}  // namespace
