/*
 * Turns a sample description into a drawing file. ReadSampleDescription reads "sheet" and "page"
 * lines into settings and keeps every other line as a statement tagged with its page.
 * BuildSampleDrawing feeds those statements to CBuilder, which places parts, wires, junctions,
 * tags and labels as the editor would, and records each page's geometry in a CPage. After all
 * statements, it checks those pages for loose connections. WriteSampleDrawing runs all of this
 * inside a CScratchProgramFolder, a temporary program folder whose settings list the given
 * libraries, and saves the document.
 */
#include "tools/mksample/sampledrawing.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "drawing/qarnwire.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "tools/mklibs/statementreader.h"

namespace {

// The ten libraries of a fresh program folder, in the order of the default library list.
const char* const kDefaultLibraries[] = {
    "Logic74.lb3", "Discrete.lb3", "Digital.lb3", "Consw.lb3",    "Analog.lb3",
    "Testic.lb3",  "Userlib.LB3",  "Pwrsym.LB3",  "P-COM001.LB3", "P-COM002.LB3"};
// Pins of parts from this library count as power pins in the connection check; the file names are
// compared without regard to case.
constexpr const char* kPowerLibrary = "Pwrsym.LB3";

// What the connection check sees of one page.
struct CPage {
    // A pin node in drawing coordinates, marked as power or not.
    struct Pin {
        CPoint at;
        bool power;
        std::string what;  // for messages
    };
    std::vector<Pin> pins;
    // Each wire is kept as its two end points, always horizontal or vertical.
    std::vector<std::pair<CPoint, CPoint>> wires;
    std::vector<CPoint> junctions;
    // Both nodes of every tag.
    std::vector<CPoint> tagNodes;
    // The label's point and its text as written in the description, for messages.
    std::vector<std::pair<CPoint, std::string>> labels;
};

bool Inside(CPoint p, const std::pair<CPoint, CPoint>& w) {
    const CPoint a = w.first, b = w.second;
    // Only points strictly between the ends count; a wire's own end points are not inside it.
    if (a.y == b.y && p.y == a.y) return p.x > std::min(a.x, b.x) && p.x < std::max(a.x, b.x);
    if (a.x == b.x && p.x == a.x) return p.y > std::min(a.y, b.y) && p.y < std::max(a.y, b.y);
    return false;
}

std::string At(CPoint p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

class CBuilder {
public:
    CBuilder(CQarnDoc& doc, std::string& error) : m_doc(doc), m_error(error) {}

    // ReadStatements passes only lines that hold a token, so t[0] exists. m_where and m_page are
    // set first because Fail and Add read them.
    bool Statement(const CSampleStatement& st) {
        m_where = st.m_strWhere;
        m_page = st.m_nPage;
        const std::vector<std::string>& t = st.m_Tokens;
        if (t[0] == "part") return Part(t);
        if (t[0] == "wire") return Wire(t);
        if (t[0] == "junction") return Junction(t);
        if (t[0] == "tag") return Tag(t);
        if (t[0] == "label") return Label(t);
        return Fail("unknown statement \"" + t[0] + "\"");
    }

    bool CheckConnections() {
        // Pages are checked in ascending number, since m_pages is a std::map; the first failing
        // page stops the check.
        for (const auto& [number, page] : m_pages) {
            m_where = "page " + std::to_string(number);
            if (!CheckPage(page)) return false;
        }
        return true;
    }

private:
    // Always returns false, so handlers can write "return Fail(...)".
    bool Fail(const std::string& what) {
        m_error = m_where + ": " + what;
        return false;
    }

    bool Point(const std::vector<std::string>& t, std::size_t i, CPoint& p) {
        // i counts tokens from the statement's first word; "part R R1 10" fails at value 3.
        if (i + 1 >= t.size() || !ParseInt(t[i], p.x) || !ParseInt(t[i + 1], p.y))
            return Fail("expected a point at value " + std::to_string(i));
        return true;
    }

    // Places the object as the editing view does: it floats as new data, then the fix (a click
    // or a tool change) commits the numbering of a placed part and takes it into the drawing.
    void Add(std::unique_ptr<CQarnObj> obj) {
        // Description page 1 becomes layer 0.
        obj->SetLayer(m_page - 1);
        CPartNumbering& numbering = PartNumbering(m_doc);
        m_doc.AddData(std::move(obj));
        m_doc.SetTmpModified();
        numbering.RequestCommit();
        numbering.Commit(true);  // placed with the part tool
        m_doc.FixTmpData();
    }

    bool Part(const std::vector<std::string>& t) {
        // Tokens: part, library part name, reference ("-" for none), X, Y, then optional settings
        // from token 5 on.
        if (t.size() < 5) return Fail("expected: part NAME REF X Y ...");
        int library = -1;
        CPartIndex* entry = FindPart(platform::text::Sjis(t[1]), &library);
        if (!entry) return Fail("no library part " + t[1]);
        CPoint p1;
        if (!Point(t, 3, p1)) return false;
        int rot = 0, block = 1;
        bool mirror = false, edited = false;
        std::optional<std::string> value;
        std::optional<CPoint> nameAt, refAt;
        for (std::size_t i = 5; i < t.size(); ++i) {
            if (t[i] == "mirror") {
                mirror = true;
            } else if (t[i] == "edited") {
                edited = true;
            } else if (t[i] == "rot" && i + 1 < t.size() && ParseInt(t[i + 1], rot)) {
                ++i;
            } else if (t[i] == "block" && i + 1 < t.size() && ParseInt(t[i + 1], block)) {
                ++i;
            } else if (t[i] == "value" && i + 1 < t.size()) {
                value = t[++i];
            } else if (t[i] == "name" || t[i] == "ref") {
                CPoint at;
                if (!Point(t, i + 1, at)) return false;
                (t[i] == "name" ? nameAt : refAt) = at;
                i += 2;
            } else {
                return Fail("unknown part setting \"" + t[i] + "\"");
            }
        }
        // The description counts blocks from 1; the part stores them from 0.
        if (block < 1 || block > entry->GetBlock())
            return Fail("no block " + std::to_string(block) + " in " + t[1]);

        // Bound and numbered as the editor binds a part placed now. A reference that the
        // numbering does not give must be marked "edited": the user set it afterwards in the
        // attribute dialog.
        CPartNumbering& numbering = PartNumbering(m_doc);
        numbering.ClearRowPending();
        auto part = NewQarnObj<CQarnPart>();
        part->BindPartIndex(entry, numbering);
        const std::string given = t[2] == "-" ? "" : platform::text::Sjis(t[2]);
        const std::string numbered = part->GetRef() ? *part->GetRef() : "";
        // The marking must match the difference. If the numbering gives R3 block 1 and the line
        // asks for R5, it must say "edited"; "edited" on a line the numbering already matches also
        // fails.
        if ((numbered != given || part->GetBlock() != block - 1) != edited)
            return Fail(t[2] + " (" + t[1] + "): the numbering gives " +
                        (numbered.empty() ? "-" : numbered) + " block " +
                        std::to_string(part->GetBlock() + 1) +
                        (edited ? ", nothing to edit" : ", not marked edited"));
        // Only rot & 3 is used, so rot 5 means rot 1.
        part->SetGeometryFromEntry(entry, rot & 3, mirror);
        part->SetP1(p1);
        if (value) part->SetName(platform::text::Sjis(*value));
        if (nameAt) part->SetNameOffset(*nameAt);
        if (refAt) part->SetRefOffset(*refAt);

        const bool power =
            platform::text::ToUpper(platform::fs::FileName(g_pPartLib[library]->GetFileName())) ==
            platform::text::ToUpper(kPowerLibrary);
        // Pins are recorded before Add, because part is empty after the move.
        CPage& page = m_pages[m_page];
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            CPoint at;
            part->GetNode(i, at);
            page.pins.push_back({at, power, t[2] + " (" + t[1] + ") pin " + std::to_string(i)});
        }
        // The raw pointer is taken before the move so the edited reference can be applied
        // afterwards.
        CQarnPart* placed = part.get();
        Add(std::move(part));
        if (edited) {
            // The edited reference and block are set only after Add, so the numbering commit in
            // Add has already taken what the numbering gave.
            placed->SetRef(given);
            placed->SetBlock(block - 1);
        }
        return true;
    }

    bool Wire(const std::vector<std::string>& t) {
        // "wire" plus at least two points, each given as an X Y pair, hence an odd token count.
        if (t.size() < 5 || t.size() % 2 == 0) return Fail("expected: wire X1 Y1 X2 Y2 ...");
        std::vector<CPoint> points;
        for (std::size_t i = 1; i < t.size(); i += 2) {
            CPoint p;
            if (!Point(t, i, p)) return false;
            points.push_back(p);
        }
        // Each pair of consecutive points becomes its own wire object, so a bent wire is several
        // straight ones. Segments already added stay in the document if a later one fails.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const CPoint a = points[i], b = points[i + 1];
            // True when both coordinates change (a diagonal) or neither does (a zero-length wire).
            if ((a.x != b.x) == (a.y != b.y)) return Fail("a wire runs across or is empty");
            auto wire = NewQarnObj<CQarnWire>();
            wire->SetP1(a);
            wire->SetP2(b);
            m_pages[m_page].wires.emplace_back(a, b);
            Add(std::move(wire));
        }
        return true;
    }

    bool Junction(const std::vector<std::string>& t) {
        CPoint p;
        if (t.size() != 3 || !Point(t, 1, p)) return Fail("expected: junction X Y");
        auto junction = NewQarnObj<CQarnJunc>();
        junction->SetP1(p);
        m_pages[m_page].junctions.push_back(p);
        Add(std::move(junction));
        return true;
    }

    bool Tag(const std::vector<std::string>& t) {
        CPoint p;
        int style = 0;
        // Takes either four tokens or six ending in "style S"; the style defaults to 0.
        if ((t.size() != 4 && t.size() != 6) || !Point(t, 1, p) ||
            (t.size() == 6 && (t[4] != "style" || !ParseInt(t[5], style))))
            return Fail("expected: tag X Y TEXT [style S]");
        auto tag = NewQarnObj<CQarnTag>();
        tag->SetP1(p);
        tag->SetText(platform::text::Sjis(t[3]));
        tag->SetStyle(style);
        // Each tag has two nodes, and either one may meet a pin or a wire end.
        for (int i = 0; i < 2; ++i) {
            CPoint node;
            tag->GetNode(i, node);
            m_pages[m_page].tagNodes.push_back(node);
        }
        Add(std::move(tag));
        return true;
    }

    bool Label(const std::vector<std::string>& t) {
        CPoint p;
        if (t.size() != 4 || !Point(t, 1, p)) return Fail("expected: label X Y TEXT");
        auto label = NewQarnObj<CQarnLabel>();
        label->SetP1(p);
        label->SetText(platform::text::Sjis(t[3]));
        // The label keeps its text as written, unconverted, for messages.
        m_pages[m_page].labels.emplace_back(p, t[3]);
        Add(std::move(label));
        return true;
    }

    bool CheckPage(const CPage& page) {
        auto wireEnd = [&](CPoint p) {
            return std::any_of(page.wires.begin(), page.wires.end(),
                               [&](const auto& w) { return w.first == p || w.second == p; });
        };
        auto onWire = [&](CPoint p) {
            return std::any_of(page.wires.begin(), page.wires.end(),
                               [&](const auto& w) { return Inside(p, w); });
        };
        auto has = [](const std::vector<CPoint>& v, CPoint p) {
            return std::find(v.begin(), v.end(), p) != v.end();
        };
        auto pinAt = [&](CPoint p, bool power) {
            return std::any_of(page.pins.begin(), page.pins.end(),
                               [&](const CPage::Pin& q) { return q.at == p && q.power == power; });
        };
        for (const CPage::Pin& pin : page.pins) {
            if (onWire(pin.at)) return Fail(pin.what + " lies inside a wire at " + At(pin.at));
            // A pin is met by a wire end, a tag node, or a pin of the other kind at the same
            // point. Two pins of the same kind at one point do not count.
            const bool met = wireEnd(pin.at) || has(page.tagNodes, pin.at) ||
                             (pin.power ? pinAt(pin.at, false) : pinAt(pin.at, true));
            if (!met) return Fail(pin.what + " is not connected at " + At(pin.at));
        }
        for (const auto& w : page.wires) {
            for (CPoint end : {w.first, w.second}) {
                int ends = 0;
                // The wire's own end is counted too, so ends >= 2 means another wire also ends
                // here.
                for (const auto& o : page.wires) ends += (o.first == end) + (o.second == end);
                const bool junction = has(page.junctions, end);
                // A wire end touching another wire's middle needs a junction there.
                if (onWire(end) && !junction)
                    return Fail("wire end " + At(end) + " meets a wire without a junction");
                if (ends < 2 && !junction && !has(page.tagNodes, end) && !pinAt(end, false) &&
                    !pinAt(end, true))
                    return Fail("wire end " + At(end) + " is open");
            }
        }
        for (CPoint j : page.junctions) {
            int arms = 0;
            for (const auto& w : page.wires)
                arms += (w.first == j) + (w.second == j) + 2 * Inside(j, w);
            if (arms < 3) return Fail("junction " + At(j) + " where fewer than three wires meet");
        }
        for (const auto& [at, text] : page.labels) {
            const bool on = std::any_of(page.wires.begin(), page.wires.end(), [&](const auto& w) {
                // The label may sit anywhere on a horizontal wire, ends included.
                return w.first.y == w.second.y && at.y == w.first.y &&
                       at.x >= std::min(w.first.x, w.second.x) &&
                       at.x <= std::max(w.first.x, w.second.x);
            });
            if (!on) return Fail("label " + text + " not on a horizontal wire");
        }
        return true;
    }

    CQarnDoc& m_doc;
    std::string& m_error;
    std::string m_where;
    // Statements always set m_page; the initial value covers only a builder that has read none.
    int m_page = 1;
    std::map<int, CPage> m_pages;
};

}  // namespace

// "sheet N" (0 to 4) sets the sheet size, and the last such line wins. "page N" (1 to kLayerCount)
// applies to the statements that follow until the next "page"; before any "page" line it is 1.
bool ReadSampleDescription(const std::string& path, CSampleDescription& desc, std::string& error) {
    int page = 1;
    return ReadStatements(
        path,
        [&](const std::vector<std::string>& t, const std::string& where) {
            if (t[0] != "sheet" && t[0] != "page") {
                // Other statements are only stored here; CBuilder checks their tokens.
                desc.m_Statements.push_back({t, page, where});
                return true;
            }
            const bool sheet = t[0] == "sheet";
            int n = 0;
            if (t.size() != 2 || !ParseInt(t[1], n) || n < (sheet ? 0 : 1) ||
                n > (sheet ? 4 : kLayerCount)) {
                error = where + ": expected: " + t[0] + " N";
                return false;
            }
            (sheet ? desc.m_nSheet : page) = n;
            return true;
        },
        error);
}

bool BuildSampleDrawing(const CSampleDescription& desc, CQarnDoc& doc, std::string& error) {
    // The sheet size is set before any object is placed.
    doc.SetSheetSize(desc.m_nSheet, nullptr);
    CBuilder builder(doc, error);
    for (const CSampleStatement& st : desc.m_Statements)
        if (!builder.Statement(st)) return false;
    // Connections are checked only after every statement, so a wire may come before the parts it
    // joins.
    return builder.CheckConnections();
}

// Messages the document would show are collected in m_Messages instead.
struct CScratchProgramFolder::Impl : CStandardDocServices, CDocMessageSink {
    Impl() : CStandardDocServices(PlacedPartKind()) {}
    CDocMessageSink& Messages() override { return *this; }
    void ShowMessage(std::string_view text) override { m_Messages.emplace_back(text); }
    std::string m_strFolder;
    std::string m_strError;
    std::vector<std::string> m_Messages;
};

CScratchProgramFolder::CScratchProgramFolder(const std::string& libFolder)
    : m_pImpl(std::make_unique<Impl>()) {
    std::string scratch = "/tmp/mksample-XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a unique name. data() of a std::string is writable
    // from C++17 on.
    if (!mkdtemp(scratch.data())) {
        // The constructor does not throw; failures go into m_strError, which IsReady reports.
        m_pImpl->m_strError = "no scratch folder";
        return;
    }
    m_pImpl->m_strFolder = scratch + "/";
    platform::fs::SetProgramFolderForTesting(m_pImpl->m_strFolder);
    const std::string ini = m_pImpl->m_strFolder + std::string(kEditorSettingsFile);
    platform::Profile profile(ini);
    // Library paths are made absolute so they do not depend on the working directory.
    const std::string libs = std::filesystem::absolute(libFolder).string() + "/";
    bool written = true;
    // Writes one library-list entry for each of the ten names in kDefaultLibraries, stopping at
    // the first write that fails.
    for (int i = 0; i < 10 && written; ++i)
        written = profile.Set(kLibraryList, i, libs + kDefaultLibraries[i]);
    if (!written ||
        !platform::fs::WriteFile(m_pImpl->m_strFolder + std::string(kLibDoneMarker), "")) {
        m_pImpl->m_strError = "cannot write the settings of " + m_pImpl->m_strFolder;
        return;
    }
    // Every library must load: LoadLibraries must return 1 and exactly ten libraries must be
    // present.
    if (LoadLibraries(&m_pImpl->Messages(), profile) != 1 || g_nPartLib != 10)
        m_pImpl->m_strError = "the libraries of " + libFolder + " do not load";
}

CScratchProgramFolder::~CScratchProgramFolder() {
    // FreeLibraries runs even when the folder was never made. The folder's removal uses an
    // error_code, so a failed removal is ignored rather than thrown.
    FreeLibraries();
    if (!m_pImpl->m_strFolder.empty()) {
        platform::fs::SetProgramFolderForTesting("");
        std::error_code ec;
        std::filesystem::remove_all(m_pImpl->m_strFolder, ec);
    }
}

bool CScratchProgramFolder::IsReady(std::string& error) const {
    if (m_pImpl->m_strError.empty()) return true;
    error = m_pImpl->m_strError;
    return false;
}

const std::vector<std::string>& CScratchProgramFolder::Messages() const {
    return m_pImpl->m_Messages;
}

CDocServices& CScratchProgramFolder::Services() {
    return *m_pImpl;
}

bool WriteSampleDrawing(const std::string& libFolder, const std::string& descPath,
                        const std::string& outPath, std::string& error) {
    CSampleDescription desc;
    // The description is read before the scratch folder is set up, so a bad description fails
    // without touching the libraries.
    if (!ReadSampleDescription(descPath, desc, error)) return false;
    CScratchProgramFolder folder(libFolder);
    if (!folder.IsReady(error)) return false;
    CQarnDoc doc(folder.Services());
    if (!BuildSampleDrawing(desc, doc, error) || !doc.OnSaveDocument(outPath)) {
        // On failure the collected messages follow the error, one per line.
        for (const std::string& m : folder.Messages()) error += "\n" + m;
        return false;
    }
    for (const std::string& m : folder.Messages()) error += m + "\n";
    // Any message makes the run fail even though the file was saved; the messages are then
    // returned in `error`.
    return folder.Messages().empty();
}
