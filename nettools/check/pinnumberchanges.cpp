#include "nettools/check/pinnumberchanges.h"

#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"

namespace nettools {

namespace {

// A path is not a document: "temp.lst" is read whole up to this bound, never cut inside it.
constexpr std::size_t kNamedTablePathLimit = 64 * 1024;

}  // namespace

CPinNumberChanges::CPinNumberChanges() {
    namespace fs = platform::fs;
    std::string named =
        fs::ReadFile(fs::InProgramFolder(kNamedPinTableFile), kNamedTablePathLimit).value_or("");
    while (!named.empty() && (named.back() == '\n' || named.back() == '\r')) named.pop_back();
    if (!named.empty()) {
        if (const auto path = fs::FromFilePath(named)) m_tables.emplace_back(*path, false);
    }
    m_tables.emplace_back(fs::InProgramFolder(kPinTableFile), false);
}

void CPinNumberChanges::Replace(const std::string& ref, std::string& pin) {
    for (CPinNumberTable& table : m_tables) {
        if (table.Replace(ref, pin)) return;
    }
}

}  // namespace nettools
