#include "platform/fs/textfilewriter.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "tests/common/diskfaults.h"
#include "tests/common/tempfolder.h"

using platform::fs::CTextFileWriter;
using platform::fs::ReadFile;
using platform::fs::WriteFile;

namespace {

class TextFileWriter : public ::testing::Test {
protected:
    CTempFolder temp_{"tebrix-textwriter"};
    std::string dir_ = temp_.Path();
};

TEST_F(TextFileWriter, RewritesOrAppendsInTextMode) {
    ASSERT_TRUE(WriteFile(dir_ + "r.txt", "old\r\n"));
    {
        CTextFileWriter out(dir_ + "r.txt", CTextFileWriter::EMode::Rewrite);
        ASSERT_TRUE(out.IsOpen());
        out.Write("a");
        out.Write("b\n\nc");  // a line end inside a piece and pieces that end mid-line
        out.Write("\n");
    }  // closed by the destructor
    EXPECT_EQ(*ReadFile(dir_ + "r.txt"), "ab\r\n\r\nc\r\n");

    CTextFileWriter more(dir_ + "r.txt", CTextFileWriter::EMode::Append);
    more.Write("d\n");
    ASSERT_TRUE(more.Close());
    EXPECT_EQ(*ReadFile(dir_ + "r.txt"), "ab\r\n\r\nc\r\nd\r\n");

    CTextFileWriter created(dir_ + "new.txt", CTextFileWriter::EMode::Append);
    created.Write("x");
    ASSERT_TRUE(created.Close());
    EXPECT_EQ(*ReadFile(dir_ + "new.txt"), "x");
}

// Text far beyond one block comes out whole and in order.
TEST_F(TextFileWriter, LongTextInManyPieces) {
    std::string expected;
    {
        CTextFileWriter out(dir_ + "long.txt", CTextFileWriter::EMode::Rewrite);
        for (int i = 0; i < 30000; ++i) {
            const std::string line = "line " + std::to_string(i);
            out.Write(line + "\n");
            expected += line + "\r\n";
        }
    }
    EXPECT_EQ(*ReadFile(dir_ + "long.txt"), expected);
}

TEST_F(TextFileWriter, AFileThatCannotBeOpenedTakesNothing) {
    CTextFileWriter out(dir_ + "missing/r.txt", CTextFileWriter::EMode::Rewrite);
    EXPECT_FALSE(out.IsOpen());
    out.Write("lost\n");
    EXPECT_FALSE(out.Close());
    EXPECT_FALSE(ReadFile(dir_ + "missing/r.txt"));
    EXPECT_EQ(out.Error(), ENOENT);
}

// A writer that failed keeps why, for the message after its file's name: the first failing
// step's error, whatever comes after it; a full disk gives the reason the messages show.
TEST_F(TextFileWriter, AFailedWriteSaysWhy) {
    for (const auto mode : {CTextFileWriter::EMode::Rewrite, CTextFileWriter::EMode::Append}) {
        ASSERT_TRUE(WriteFile(dir_ + "full.txt", "old\r\n"));
        CTextFileWriter out(dir_ + "full.txt", mode);
        ASSERT_TRUE(out.IsOpen());
        EXPECT_EQ(out.Error(), 0);
        {
            CDiskFaultPlan disk;
            disk.Full(dir_, 2);
            out.Write(std::string(100000, 'x'));
            out.Write("\n");
            EXPECT_FALSE(out.Close());
        }
        EXPECT_EQ(out.Error(), ENOSPC);
        EXPECT_EQ(
            platform::fs::WithWriteErrorReason("ファイル full.txt に書き込めません。", out.Error()),
            "ファイル full.txt に書き込めません。(ディスクに空きがありません)");
        if (mode == CTextFileWriter::EMode::Rewrite) {
            EXPECT_EQ(*ReadFile(dir_ + "full.txt"), "old\r\n");
        }
    }
}

}  // namespace
