// Makes the seed corpora of the harnesses: fuzz_seeds <folder> fills <folder>/<harness>/ with
//   - the test fixtures that hold the harness's input (hex text fixtures converted to bytes),
//   - the committed seeds of tests/fuzz/seeds/<harness>/ (".hex" converted, others copied),
//   - inputs written by the suite's own writers: drawing files of every version byte with
//     side-file records and part records of each body size, clipboard blocks, the hand-over
//     drawing of the net tools, a binary library, numbering tables and settings text.
// Seeds only need to be good starting points: they are not checked against anything.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/qarnbus.h"
#include "drawing/qarnclip.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnfile.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "drawing/qarnwire.h"
#include "libstore/dvodata.h"
#include "parts/embeddedfile.h"
#include "parts/partnumbering.h"
#include "parts/partrecord.h"
#include "tests/common/hextext.h"
#include "tests/drawing/objectmakers.h"
#include "tests/fuzz/fuzzdrawing.h"

namespace {

namespace stdfs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

stdfs::path g_out;

void Put(const std::string& harness, const std::string& name, std::span<const std::uint8_t> bytes) {
    stdfs::create_directories(g_out / harness);
    std::FILE* f = std::fopen((g_out / harness / name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f))
        fuzz::Fail("cannot write a seed");
}

void Put(const std::string& harness, const std::string& name, std::string_view text) {
    Put(harness, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Bytes FileBytes(const stdfs::path& path) {
    const std::string text = platform::fs::ReadFile(path.string()).value_or("");
    if (path.extension() == ".hex") return ParseHexText(text);
    return Bytes(text.begin(), text.end());
}

// A file (a ".hex" converted) as a seed of each harness named.
void PutFileSeed(const stdfs::path& path, std::initializer_list<const char*> harnesses) {
    const Bytes bytes = FileBytes(path);
    for (const char* h : harnesses) Put(h, path.filename().string(), bytes);
}

// Every committed seed: tests/fuzz/seeds/<harness>/<file>.
void PutCommittedSeeds() {
    for (const auto& harness : stdfs::directory_iterator(TEBRIX_FUZZ_SEEDS))
        for (const auto& file : stdfs::directory_iterator(harness.path()))
            Put(harness.path().filename().string(), file.path().filename().string(),
                FileBytes(file.path()));
}

void PutFixtureSeeds() {
    const stdfs::path fixtures = TEBRIX_FIXTURES;
    for (const char* name : {"kinds_c.hex", "kinds_c_saved.hex", "kinds_h.hex"})
        PutFileSeed(fixtures / "drawing" / name, {"drawing"});
    PutFileSeed(fixtures / "drawing/clip_section.hex", {"clipboard"});
    for (const char* name : {"footprint1.lb3", "footprint2.lb3"})
        PutFileSeed(fixtures / "drawing" / name, {"editorlib", "lb3", "netlib"});
    for (const char* name : {"sample.LB3", "small.LB3"})
        PutFileSeed(fixtures / "libstore" / name, {"editorlib", "lb3", "netlib"});
    PutFileSeed(fixtures / "libstore/small.LIB", {"editorlib", "lib", "netlib"});
}

using drawtest::At;
using drawtest::Line;

std::unique_ptr<CQarnPart> Part(const char* entry, CPoint p1, const char* ref, int layer,
                                int direction = 0) {
    auto part = std::make_unique<CQarnPart>();
    part->SetGeometryFromEntry(FindPart(entry), direction, false);
    part->SetP1(p1);
    part->SetName(std::string(entry));
    part->SetRef(std::string(ref));
    part->SetLayer(layer);
    return part;
}

// A small drawing of every kind on two pages: wires joined at a junction, a bus with an entry,
// both dashed lines, a label and a tag naming the wire, comments in both fonts, and parts of the
// fixture library wired up.
void FillDrawing(CQarnDoc& doc) {
    CQarnObjList& list = *doc.GetDataList(0);
    list.push_back(Line<CQarnWire>({100, 100}, {300, 100}, 0));
    list.push_back(Line<CQarnWire>({300, 100}, {300, 200}, 0));
    list.push_back(At<CQarnJunc>({300, 100}, 0));
    list.push_back(Line<CQarnBus>({400, 50}, {400, 300}, 0));
    list.push_back(At<CQarnEntry>({400, 120}, 0, 1));
    list.push_back(Line<CQarnDash>({50, 400}, {250, 400}, 1));
    list.push_back(Line<CQarnDash2>({50, 420}, {250, 420}, 1));
    auto label = At<CQarnLabel>({120, 100}, 0);
    label->SetText("CLK");
    list.push_back(std::move(label));
    auto tag = At<CQarnTag>({300, 200}, 0, 2);
    tag->SetText("IN1");
    list.push_back(std::move(tag));
    auto comment = At<CQarnComment>({100, 500}, 1, 1);
    comment->SetText("NOTE");
    list.push_back(std::move(comment));
    auto bitmapComment = At<CQarnComment>({100, 550}, 1, 0);
    bitmapComment->SetText("REV A");
    list.push_back(std::move(bitmapComment));
    list.push_back(Part("IC1", {90, 120}, "U1", 0));
    list.push_back(Part("R", {330, 240}, "R1", 0, 1));
    list.push_back(Part("IC2", {600, 300}, "U2", 1));
}

// Numbering tables as a drawing carries them in its POR record.
RefNumberTables SampleTables() {
    RefNumberTables tables;
    tables.m_PartRows = {"IC1:2,1,+*@,U", "R:2,1,+*@,R"};
    tables.m_PrefixRows = {"U:3", "R:2"};
    return tables;
}

// Side files the part writer embeds: a pin table, numbering tables, the library name.
void PrepareSideFiles(CQarnDoc& doc) {
    CPartNumbering& numbering = PartNumbering(doc);
    numbering.m_PinTable.Set("U1 1 3\r\nR1 2 1\r\n");
    numbering.m_Tables = SampleTables();
    numbering.m_State.m_bInitialised = true;
    g_szEmbeddedLib = fuzz::LibraryPath();
}

void PutWrittenDrawings() {
    for (const int version : {0, 23}) {
        CQarnDoc doc(fuzz::Services());
        PrepareSideFiles(doc);
        FillDrawing(doc);
        doc.SetDataVersion(version);
        CQarnFile file(fuzz::ProgramFolder() + "seed.drw");
        if (!doc.WriteQX2(file, nullptr, nullptr)) fuzz::Fail("cannot write a seed drawing");
        Put("drawing", version == 0 ? "written_h.drw" : "written_j.drw", file.Bytes());
    }

    // The hand-over drawing: 30 sections, one per page.
    {
        CQarnDoc doc(fuzz::Services());
        FillDrawing(doc);
        CQarnFile file(fuzz::ProgramFolder() + "tmp.drw");
        file.SetClipStream(true);
        file.SetLayerSections(true);
        if (!doc.WriteQX2(file, nullptr, nullptr)) fuzz::Fail("cannot write a hand-over seed");
        for (const char* h : {"netdrw", "netbuild", "drawing"})
            Put(h, "handover.drw", file.Bytes());
    }

    // A copy of the whole drawing on the clipboard.
    {
        platform::CMemoryClipboard& clipboard = fuzz::Services().m_clipboard;
        clipboard.Empty();
        CQarnDoc doc(fuzz::Services());
        FillDrawing(doc);
        if (doc.SetSel(CRect{0, 0, 1000, 750}) <= 0) fuzz::Fail("nothing to copy");
        if (!doc.Copy(0)) fuzz::Fail("cannot copy a seed");
        Put("clipboard", "copy.bin",
            clipboard.GetData(RegisterQarnClipboardFormat(clipboard)).value());
    }
    Put("clipboard", "text.txt", "NOTE 1\r\nCLK\tIN\r\n\x83\x65\x83\x58\x83\x67\r\n");
}

// The body of a part record in the given size, laid out from the 148-byte record.
Bytes PartBody(PartBody kind, const PartRecord& r) {
    const auto record = EncodePartRecord(r, true);
    Bytes body(record.begin() + 1, record.end());
    if (kind == PartBody::B139) {
        // No vertical flags: body offsets 11..18 go.
        body.erase(body.begin() + 11, body.begin() + 19);
    } else if (kind == PartBody::B59) {
        Bytes b(59, 0);
        b[0] = static_cast<std::uint8_t>(r.m_nLayer << 4);
        b[1] = static_cast<std::uint8_t>(r.m_ptP1.x);
        b[2] = static_cast<std::uint8_t>(r.m_ptP1.x >> 8);
        b[3] = static_cast<std::uint8_t>(r.m_ptP1.y);
        b[4] = static_cast<std::uint8_t>(r.m_ptP1.y >> 8);
        b[11] = static_cast<std::uint8_t>(r.m_strName.size());
        std::copy(r.m_strName.begin(), r.m_strName.end(), b.begin() + 12);
        b[31] = static_cast<std::uint8_t>(r.m_strRef.size());
        std::copy(r.m_strRef.begin(), r.m_strRef.end(), b.begin() + 32);
        std::copy(r.m_strLibName.begin(), r.m_strLibName.end(), b.begin() + 43);
        body = b;
    }
    return body;
}

// For every version byte a drawing file reads: its header, the side-file records of its form
// and one part record of its body size.
void PutVersionDrawings() {
    struct Version {
        std::uint8_t byte;
        int code;
    };
    const Version versions[] = {{0x09, 0}, {0x60, 233}, {'a', 1},     {'b', 1},
                                {'c', 23}, {'d', 29},   {'e', 23329}, {'f', 299},
                                {'g', 29}, {'h', 30},   {'j', 233290}};
    PartRecord part;
    part.m_ptP1 = CPoint{200, 200};
    part.m_strName = "IC1";
    part.m_strRef = "U1";
    part.m_strLibName = "IC1";
    const std::string por = EncodePorFile(SampleTables());
    for (const Version& v : versions) {
        Bytes bytes = {v.byte, 0x20};
        const std::string magic = "QX DATA FILE $0001";
        bytes.insert(bytes.end(), magic.begin(), magic.end());
        bytes.resize(60, 0);
        bytes[20] = 0x1A;
        bytes[34] = 1;     // sheet 1
        bytes[43] = 0xFF;  // layer mask
        const std::optional<PartReadPlan> plan = ReadPlanFor(v.code, false);
        if (!plan) fuzz::Fail("a version without a read plan");
        if (plan->m_bVersion23) {
            Bytes block(kVersion23Block, 0);
            block[0] = 8;
            const Bytes body = PartBody(PartBody::B59, part);
            std::copy(body.begin(), body.end(), block.begin() + 1);
            bytes.insert(bytes.end(), block.begin(), block.end());
        } else {
            if (plan->m_Embedded) {
                const bool small = LayoutOf(*plan->m_Embedded).total < 100000;
                std::vector<std::pair<std::string_view, std::string>> records;
                if (small) {
                    records.push_back({kTagPto, "U1 1 3\r\n"});
                    records.push_back({kTagPor, por});
                }
                records.push_back({kTagLibEnd, ""});
                for (const auto& [tag, payload] : records) {
                    const auto record = EncodeEmbeddedRecord(*plan->m_Embedded, payload, tag, "");
                    if (!record) fuzz::Fail("a side-file record does not fit");
                    bytes.insert(bytes.end(), record->begin(), record->end());
                }
            }
            bytes.push_back(8);
            const Bytes body = PartBody(plan->m_Body, part);
            bytes.insert(bytes.end(), body.begin(), body.end());
        }
        char name[32];
        std::snprintf(name, sizeof name, "version_%02x.drw", v.byte);
        Put("drawing", name, bytes);
    }
}

void PutLibraryAndTextSeeds() {
    CDvoData library;
    if (!library.ReadLb3(std::string(TEBRIX_FIXTURES) + "/libstore/small.LB3") ||
        !library.WriteQxLibrary(fuzz::ProgramFolder() + "written.LIB"))
        fuzz::Fail("cannot write a seed library");
    PutFileSeed(fuzz::ProgramFolder() + "written.LIB", {"lib", "editorlib", "netlib"});

    Put("por", "tables.por", EncodePorFile(SampleTables()));
    std::string old;
    for (const char* row : {"IC1:2,1,+*@,U", "endendend99:", "U:3", "endendend99M:"}) {
        std::string r(row);
        r.resize(kPorOldRowSize, '\0');
        old += r;
    }
    Put("por", "old.por", old);
    Put("pintable", "tmp.pto99", "U1 1 3\r\nR1 2 1\r\nU2 9999 4\r\n");
    Put("pintable", "tmp.bac", "U1 1 U5 3\r\nR1 2 R7 1\r\n");
    Put("profile", "settings.INI",
        "[Option]\r\nSheetSize=1\r\n\r\n; comment\r\n[Library]\r\nLIB0 = \"C:\\LIB\\a.LB3\"\r\n"
        "LIB1=D:/x.LIB\r\n[CommentFont]\r\nHeight=16\r\nFaceName=System\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    g_out = argv[1];
    fuzz::SetUpEditor();
    PutFixtureSeeds();
    PutCommittedSeeds();
    PutWrittenDrawings();
    PutVersionDrawings();
    PutLibraryAndTextSeeds();
    return 0;
}
