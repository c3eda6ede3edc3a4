/*
 * Implements the loading and lookup of the library table, together with the msg formatting
 * helpers. LoadLibraryList refills the slots from index 0. With usePwrSym, it also gathers the
 * part names of a PWRSYM library into the power-name list, which IsPowerPartName checks alongside
 * five fixed names. GetLibraryCount and FindPart walk the slots only as far as the first empty
 * one.
 */
#include "nettools/core/librarytable.h"

#include "nettools/core/nettoolhost.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace nettools {

std::string msg::Format(std::string_view text, std::string_view arg) {
    std::string out(text);
    // Only the first "%1" is replaced, and a text without one is returned unchanged.
    std::size_t at = out.find("%1");
    if (at != std::string::npos) out.replace(at, 2, arg);
    return out;
}

std::string msg::WriteFailed(std::string_view path, int error) {
    return platform::fs::WithWriteErrorReason(Format(kWriteFailed, path), error);
}

std::string msg::OpenFailed(std::string_view path, int error) {
    return platform::fs::WithWriteErrorReason(Format(kOpenFailed, path), error);
}

bool CLibraryTable::LoadLibraryList(const std::vector<std::string>& values, bool usePwrSym,
                                    CNetToolHost& host) {
    // Both the power names and the slots are cleared first, so each call starts from an empty
    // table.
    m_powerNames.clear();
    FreeLibraries();
    // At most kSlots values are used, and any values beyond that are ignored.
    for (int i = 0; i < kSlots && i < static_cast<int>(values.size()); ++i) {
        const std::string& value = values[static_cast<std::size_t>(i)];
        if (value.empty()) return true;  // the list ends at the first empty key
        m_slots[i] = std::make_unique<CPartLib>();
        auto path = platform::fs::FromFilePath(value);
        // When FromFilePath gives no path, ReadLibraryName is not called and the message names the
        // value converted from CP932 instead.
        bool ok = path && m_slots[i]->ReadLibraryName(*path, m_generation);
        if (!ok) {
            host.Message(
                platform::fs::LoadFailedMessage(path ? *path : platform::text::Cp932ToUtf8(value)),
                Icon::Information, Buttons::Ok);
            // With Stop, the load ends at the first failure. The earlier slots stay filled, and
            // the failed slot keeps its empty library.
            if (m_failure == ELibraryFailure::Stop) return false;
            continue;  // the library stays in its slot, empty
        }
        // Dereferencing path is sound here because ok was true. Names are appended in entry order,
        // and duplicates are kept.
        if (usePwrSym && IsPowerSymbolLibrary(*path)) {
            const CPartLib& lib = *m_slots[i];
            for (int e = 0; e < lib.GetCount(); ++e) {
                const std::string& name = lib.GetPartIndex(e)->GetName();
                if (platform::trace::Enabled()) {
                    platform::trace::TraceRaw("PWRSYM " + platform::text::Cp932ToUtf8(name) + "\n");
                }
                m_powerNames.push_back(name);
            }
        }
    }
    return true;
}

bool CLibraryTable::IsPowerSymbolLibrary(const std::string& path) {
    return platform::fs::EqualsNoCase(platform::fs::SplitPath(path).name, "PWRSYM");
}

void CLibraryTable::FreeLibraries() {
    for (auto& slot : m_slots) slot.reset();
}

int CLibraryTable::GetLibraryCount() const {
    int n = 0;
    while (n < kSlots && m_slots[n]) ++n;
    return n;
}

const CPartLib* CLibraryTable::GetLibrary(int slot) const {
    // A slot out of range gives null instead of indexing the array.
    return slot >= 0 && slot < kSlots ? m_slots[slot].get() : nullptr;
}

const CPartIndex* CLibraryTable::FindPart(const std::string& name, int* slot, int* entry) const {
    // The first match wins, so a name in a lower slot hides the same name in any later slot.
    for (int s = 0; s < kSlots && m_slots[s]; ++s) {
        const CPartLib& lib = *m_slots[s];
        for (int e = 0; e < lib.GetCount(); ++e) {
            const CPartIndex* index = lib.GetPartIndex(e);
            if (index->GetName() == name) {
                if (slot) *slot = s;
                if (entry) *entry = e;
                return index;
            }
        }
    }
    return nullptr;
}

bool CLibraryTable::IsPowerPartName(const std::string& name) const {
    using platform::fs::EqualsNoCase;
    for (const char* fixed : {"VCC", "VDD", "GND", "VEE", "VSS"}) {
        if (EqualsNoCase(name, fixed)) return true;
    }
    for (const std::string& power : m_powerNames) {
        if (EqualsNoCase(name, power)) return true;
    }
    return false;
}

}  // namespace nettools
