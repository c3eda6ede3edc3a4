#include "drawing/partlibtable.h"

#include <memory>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace {

constexpr int kSlotCount = kPartLibSlots;

// The first-run list, in this order, for LIB0 to LIB9 (program folder + "LIB/" + name). The
// letter case differs from file to file as the libraries are shipped; files are found without
// regard to it.
constexpr const char* kDefaultLibraries[10] = {
    "Logic74.lb3", "Discrete.lb3", "Digital.lb3", "Consw.lb3",    "Analog.lb3",
    "Testic.lb3",  "Userlib.LB3",  "Pwrsym.LB3",  "P-COM001.LB3", "P-COM002.LB3"};

// Owner of every library loaded since the last FreeLibraries. A new load empties the slots but
// keeps the libraries of the earlier one alive: placed parts hold pointers to their entries.
// Process-wide, as the table (g_pPartLib) whose libraries it owns.
std::vector<std::unique_ptr<CPartLib>>& LoadedLibraries() {
    static std::vector<std::unique_ptr<CPartLib>> libraries;
    return libraries;
}

void EmptySlots() {
    for (int i = 0; i < kSlotCount; ++i) g_pPartLib[i] = nullptr;
}

// True when all ten keys were written.
bool WriteDefaultList(platform::Profile& profile) {
    std::vector<platform::CProfileEntry> entries;
    for (int i = 0; i < 10; ++i) {
        std::string path = platform::fs::ProgramFolder() + "LIB/" + kDefaultLibraries[i];
        auto value = platform::fs::ToFilePath(path);
        if (!value) break;
        entries.emplace_back(kLibraryList.section, kLibraryList.Key(i), *value);
    }
    if (entries.size() == 10 && profile.SetAll(entries)) return true;
    platform::trace::Trace("cannot write the library list", "LoadLibraries()");
    return false;
}

}  // namespace

int LoadLibraries(CDocMessageSink* messages, platform::Profile& profile) {
    // The marker follows the list: a first run stopped or failing before the whole list is in
    // the settings writes it again at the next start.
    const std::string marker = platform::fs::InProgramFolder(kLibDoneMarker);
    if (!platform::fs::Exists(marker) && WriteDefaultList(profile) &&
        platform::fs::CreateExclusive(marker) == platform::fs::CreateResult::Failed)
        platform::trace::Trace("cannot create libdone.lib", "LoadLibraries()");
    return ReloadLibraries(messages, profile);
}

int ReloadLibraries(CDocMessageSink* messages, platform::Profile& profile) {
    g_bVectorPattern = false;

    // The footprints of the libraries loaded before are stale from here on. The new file is put
    // in place whole when the load ends, so the part drawing never reads part of it.
    const std::string vecPath = platform::fs::InProgramFolder(kVectorPatternFile);
    platform::fs::RemoveFile(vecPath);
    platform::fs::CWholeFileWrite vecFile(vecPath);
    if (!vecFile.IsOpen())
        platform::trace::Trace("cannot create " + std::string(kVectorPatternFile),
                               "LoadLibraries()");

    EmptySlots();
    int loaded = 0;
    int result = 1;
    platform::fs::CWholeFileWrite* footprints = vecFile.IsOpen() ? &vecFile : nullptr;
    for (; loaded < kSlotCount; ++loaded) {
        std::string path = profile.Get(kLibraryList, loaded);
        if (path.empty()) break;
        auto library = std::make_unique<CPartLib>();
        if (!library->ReadLibraryName(path, messages, footprints)) {
            result = 0;
            break;
        }
        g_pPartLib[loaded] = library.get();
        LoadedLibraries().push_back(std::move(library));
    }
    if (vecFile.IsOpen() && !vecFile.Commit(false))
        platform::trace::Trace("cannot write " + std::string(kVectorPatternFile),
                               "LoadLibraries()");
    g_nPartLib = loaded;
    return result;
}

int LoadLibraries(CDocMessageSink* messages) {
    platform::Profile profile(platform::ChooseSettingsFile(kEditorSettingsFile));
    return LoadLibraries(messages, profile);
}

void FreeLibraries() {
    EmptySlots();
    g_nPartLib = 0;
    LoadedLibraries().clear();
}

CPartIndex* FindPart(std::string_view name, int* library, int* entry) {
    for (int i = 0; i < kSlotCount && g_pPartLib[i]; ++i) {
        const CPartLib& lib = *g_pPartLib[i];
        for (int k = 0; k < lib.GetCount(); ++k) {
            CPartIndex* index = lib.GetPartIndex(k);
            if (index->GetName() == name) {
                if (library) *library = i;
                if (entry) *entry = k;
                return index;
            }
        }
    }
    return nullptr;
}

CPartIndex* FindAlternatePart(std::string_view name) {
    if (name.empty() || name.size() > 50) return nullptr;
    // The last character is taken whole: the trail byte of a double-byte character may be
    // 0x49 or 0x69 without the name ending in "I".
    std::string alternate(name);
    if (name.size() >= 2 &&
        (platform::text::EndsWithChar(name, 'I') || platform::text::EndsWithChar(name, 'i')))
        alternate.pop_back();
    else
        alternate += 'I';

    int library = 0;
    CPartIndex* part = FindPart(name, &library, nullptr);
    if (!part) return nullptr;
    const CPartLib& lib = *g_pPartLib[library];
    for (int k = 0; k < lib.GetCount(); ++k) {
        CPartIndex* candidate = lib.GetPartIndex(k);
        if (candidate->GetName() != alternate) continue;
        if (candidate->GetPinCount() == part->GetPinCount() &&
            candidate->GetBlock() == part->GetBlock() && candidate->GetSize() == part->GetSize())
            return candidate;
        return nullptr;
    }
    return nullptr;
}
