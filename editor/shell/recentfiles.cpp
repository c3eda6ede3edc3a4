#include "editor/shell/recentfiles.h"

#include <algorithm>
#include <cstdlib>

#include "editor/shell/shellsettings.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"

namespace {

using editorsettings::kRecentFiles;

// Paths longer than this many characters are shown with "..." in their middle.
constexpr std::size_t kMenuWidth = 60;

// Cuts a UTF-8 text before the character that starts at or after byte `at`.
std::size_t CharStart(const std::string& text, std::size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

}  // namespace

void CRecentFileList::Load() {
    m_paths.clear();
    for (int i = 0; i < kSize; ++i) {
        const std::string stored = m_profile.Get(kRecentFiles, i);
        if (stored.empty()) continue;
        if (auto path = platform::fs::FromFilePath(stored)) m_paths.push_back(*path);
    }
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > static_cast<std::size_t>(kSize)) m_paths.resize(kSize);
    Save();
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(m_paths.size())) return;
    m_paths.erase(m_paths.begin() + index);
    Save();
}

void CRecentFileList::Save() const {
    for (int i = 0; i < kSize; ++i) {
        std::string value;
        if (i < static_cast<int>(m_paths.size()))
            value = platform::fs::ToFilePath(m_paths[i]).value_or("");
        // Keys already empty stay away from a file that never had them.
        // A history, not a choice: a failed write keeps the old entry; the next change retries.
        if (!value.empty() || m_profile.Has(kRecentFiles, i))
            (void)m_profile.Set(kRecentFiles, i, value);
    }
}

std::string CRecentFileList::MenuText(int index) const {
    if (index < 0 || index >= static_cast<int>(m_paths.size())) return {};
    std::string shown = m_paths[index];
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string prefix = std::string(home) + "/";
        if (shown.starts_with(prefix)) shown = "~/" + shown.substr(prefix.size());
    }
    if (shown.size() > kMenuWidth) {
        const std::string name = platform::fs::FileName(shown);
        const std::size_t keep = kMenuWidth > name.size() + 4 ? kMenuWidth - name.size() - 4 : 0;
        shown = shown.substr(0, CharStart(shown, keep)) + ".../" + name;
    }
    // "&" in a path would be read as a mnemonic.
    std::string escaped;
    for (char c : shown) {
        if (c == '&') escaped += '&';
        escaped += c;
    }
    const std::string number = index == 9 ? "1&0" : "&" + std::to_string(index + 1);
    return number + " " + escaped;
}
