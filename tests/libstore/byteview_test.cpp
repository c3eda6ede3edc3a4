/*
 * Tests little-endian field helpers and bounds-checked readers over a byte buffer. The free
 * functions read and write 16- and 32-bit fields low byte first. CByteView reads fields, texts and
 * byte runs at offsets, and reports or zeroes any that would pass the end. CByteCursor moves
 * forward through the bytes, taking only whole records.
 */
#include "libstore/byteview.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

TEST(ByteFields, LowByteFirstSignedInTwosComplement) {
    const std::uint8_t bytes[] = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00, 0x80};
    EXPECT_EQ(GetUInt16(bytes), 0x1234);
    EXPECT_EQ(GetInt16(bytes + 2), -2);
    EXPECT_EQ(GetUInt16(bytes + 2), 0xFFFE);
    // 0x00 then 0x80, low byte first, is 0x8000: the most negative 16-bit value.
    EXPECT_EQ(GetInt16(bytes + 8), -32768);
    EXPECT_EQ(GetUInt32(bytes + 4), 0x12345678u);

    std::uint8_t out[6] = {};
    PutInt16(out, -2);
    PutUInt32(out + 2, 0x80000001u);
    const std::uint8_t want[] = {0xFE, 0xFF, 0x01, 0x00, 0x00, 0x80};
    EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(want)));
    PutInt16(out, 0x12345);  // only the low 16 bits
    EXPECT_EQ(GetUInt16(out), 0x2345);

    std::string appended;
    AppendUInt16(appended, 0xABCD);
    AppendUInt32(appended, 0x01020304u);
    // Appending also puts the low byte first, so 0xABCD adds 0xCD then 0xAB.
    EXPECT_EQ(appended, "\xCD\xAB\x04\x03\x02\x01"sv);
}

TEST(ByteView, EveryReadStopsAtTheEnd) {
    // 7 bytes: 16-bit 0x0201 at 0, the text "ab" with its zero at 2, then 0x10 0x20.
    const CByteView view(
        "\x01\x02"
        "ab\0\x10\x20"sv);
    ASSERT_EQ(view.Size(), 7u);
    // Each case is an offset and a length, with whether Has should accept that range.
    struct Case {
        std::size_t offset, length;
        bool inside;
    } cases[] = {
        {0, 7, true},         {7, 0, true},  {6, 1, true},
        {6, 2, false},        {8, 0, false}, {1, SIZE_MAX, false},  // no wrap-around
        {SIZE_MAX, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.Has(c.offset, c.length), c.inside) << c.offset << "+" << c.length;

    EXPECT_EQ(view.U16(0), 0x0201);
    EXPECT_EQ(view.U16(5), 0x2010);
    // Bytes 3 to 6 are 'b' (0x62), the zero, 0x10 and 0x20; read low byte first, they give
    // 0x20100062.
    EXPECT_EQ(view.U32(3), 0x20100062u);
    // Fields that reach past the end read as 0 in the value form and false in the other.
    EXPECT_EQ(view.U8(7), 0);
    EXPECT_EQ(view.U16(6), 0);
    EXPECT_EQ(view.U32(4), 0u);
    unsigned v = 99;
    // A failed read leaves the output as it was, so v stays 99.
    EXPECT_FALSE(view.U16(6, v));
    EXPECT_EQ(v, 99u);
    EXPECT_TRUE(view.U8(6, v));
    EXPECT_EQ(v, 0x20u);
    std::uint32_t w = 7;
    EXPECT_FALSE(view.U32(SIZE_MAX - 1, w));
    EXPECT_EQ(w, 7u);

    std::string text = "old";
    EXPECT_TRUE(view.ZText(2, text));
    EXPECT_EQ(text, "ab");
    // Offset 4 is the zero itself, so the text is empty.
    EXPECT_TRUE(view.ZText(4, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(view.ZText(5, text));  // no zero before the end
    EXPECT_FALSE(view.ZText(7, text));
    // Both failed reads left the text from the call at offset 4.
    EXPECT_EQ(text, "");

    EXPECT_EQ(view.Bytes(2, 2), "ab");
    EXPECT_EQ(view.Bytes(6, 2), "");
    EXPECT_FALSE(view.Bytes(6, 2, text));
    EXPECT_TRUE(view.Bytes(5, 2, text));
    EXPECT_EQ(text, "\x10\x20");
}

TEST(ByteCursor, TakesWholeRecordsOrNothing) {
    CByteCursor cursor("\x01\x02\x03\x04\x05"sv);
    const std::uint8_t* p = nullptr;
    ASSERT_TRUE(cursor.Take(2, p));
    EXPECT_EQ(p[0], 1);
    EXPECT_FALSE(cursor.Take(4, p));  // three are left: nothing is consumed
    EXPECT_EQ(cursor.Position(), 2u);
    EXPECT_EQ(cursor.Remaining(), 3u);
    ASSERT_TRUE(cursor.Take(3, p));
    EXPECT_EQ(p[2], 5);
    EXPECT_TRUE(cursor.AtEnd());
    // Taking zero bytes succeeds even at the end.
    EXPECT_TRUE(cursor.Take(0, p));
}

}  // namespace
