// The drawing file as the editor opens it: every version byte, the side-file records in front of
// the first part and the part records of each body size. A drawing that opens is drawn, saved
// and read back: the save must read back undamaged, and once the drawing is in the form its
// saves keep, saving again must give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/qarnfile.h"
#include "tests/fuzz/fuzzdrawing.h"

namespace {

std::vector<std::uint8_t> Save(CQarnDoc& doc, const std::string& path) {
    CQarnFile file(path);
    fuzz::Services().m_strLast.clear();
    if (!doc.Serialize(file, true)) fuzz::Fail("a drawing that opened cannot be saved");
    if (!fuzz::Services().m_strLast.empty())
        fuzz::Fail("a saved drawing does not read back: " + fuzz::Services().m_strLast);
    return file.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SetUpEditor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ProgramFolder() + "fuzz.drw";
    CQarnDoc doc(fuzz::Services());
    // As a fresh drawing window: the first save's emptying does not count "openf.opn" down.
    doc.SetNewFrame(true);
    CQarnFile file(std::vector<std::uint8_t>(data, data + size), path);
    if (doc.Serialize(file, false)) {
        // The first save may change the version family ("j" is written back as "h") and
        // leaves an empty pin table behind when there was none, which the next saves carry:
        // the second and third saves are compared.
        Save(doc, path);
        const std::vector<std::uint8_t> first = Save(doc, path);
        const std::vector<std::uint8_t> second = Save(doc, path);
        if (first != second) {
            // Both saves stay in the run's folder for a look.
            fuzz::PutFile("save-a.drw", fuzz::AsText(first));
            fuzz::PutFile("save-b.drw", fuzz::AsText(second));
            fuzz::Fail("a saved drawing saves again to other bytes; both are in " +
                       fuzz::ProgramFolder());
        }
    }
    for (int n = 0; n <= doc.GetDepth(); ++n) fuzz::DrawAll(*doc.GetDataList(n));
    doc.SetNewFrame(true);
    doc.OnCloseDocument();
    return 0;
}
