// A program folder as a fresh installation has it, for the tests of the shipped data: the ten
// libraries of data/LIB, the sample drawing of data/DRW, the hand-over file the editor writes of
// the sample for the other programs, and the reviewed netlists of the sample
// (tests/fixtures/data). Test targets that include this define TEBRIX_SOURCE_DIR.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "parts/qarnpart.h"
#include "platform/fs/files.h"
#include "platform/profile/profile.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/tempfolder.h"

namespace tests {

inline const std::string kSource = TEBRIX_SOURCE_DIR;
inline const std::string kSample = kSource + "/data/DRW/sample.drw";
// The libraries of a fresh program folder, in the order of the editor's first settings.
inline const char* const kShippedLibraries[10] = {
    "Logic74.lb3", "Discrete.lb3", "Digital.lb3", "Consw.lb3",    "Analog.lb3",
    "Testic.lb3",  "Userlib.LB3",  "Pwrsym.LB3",  "P-COM001.LB3", "P-COM002.LB3"};

// The line a net program run unattended writes on standard error once it has written its
// netlist of the sample.
inline const std::string kNetlistDone =
    "message: 処理が終了しました。\\n\\nﾈｯﾄﾘｽﾄ　を表示します。   \n";

// A reviewed output of the sample, from tests/fixtures/data.
inline std::string Golden(const std::string& name) {
    return platform::fs::ReadFile(std::string(TEBRIX_FIXTURES) + "/data/" + name)
        .value_or("<missing golden " + name + ">");
}

// The sample drawing's bytes.
inline std::string SampleBytes() {
    return platform::fs::ReadFile(kSample).value_or("");
}

// The shipped libraries in "LIB" and the sample in "DRW".
inline void InstallSample(const CTempProgramFolder& folder) {
    for (const char* name : kShippedLibraries)
        ASSERT_TRUE(
            folder.Write("LIB/" + std::string(name),
                         platform::fs::ReadFile(kSource + "/data/LIB/" + name).value_or("")))
            << name;
    ASSERT_TRUE(folder.Write("DRW/sample.drw", SampleBytes()));
}

// The hand-over file "tmp.drw" the editor writes of `doc` for the other programs: one section
// per page.
inline void WriteHandOver(CQarnDoc& doc, const CTempProgramFolder& folder) {
    CQarnFile file;
    file.SetClipStream(true);
    file.SetLayerSections(true);
    ASSERT_TRUE(doc.WriteQX2(file, nullptr, nullptr));
    ASSERT_TRUE(folder.Write("tmp.drw", std::string(file.Bytes().begin(), file.Bytes().end())));
}

// The sample installed, and "tmp.drw" and "cmpname.txt" as the editor hands it to a net
// program: the libraries of the settings loaded as at the editor's first start.
inline void HandOverSample(const CTempProgramFolder& folder) {
    InstallSample(folder);
    CFakeDocServices services{PlacedPartKind()};
    platform::Profile profile(folder / "Tebrix_Drafter.INI");
    ASSERT_EQ(LoadLibraries(&services.Messages(), profile), 1);
    {
        CQarnDoc doc{services};
        ASSERT_TRUE(doc.OnOpenDocument(folder / "DRW/sample.drw"));
        WriteHandOver(doc, folder);
        doc.OnCloseDocument();
    }
    FreeLibraries();
    ASSERT_TRUE(folder.Write("cmpname.txt", "sample.drw"));
}

}  // namespace tests
