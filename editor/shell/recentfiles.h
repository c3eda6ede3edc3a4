// The recent-file list: the ten drawings opened or saved last, newest first, kept in
// [Recent File List] File1 ... File10 of the editor's settings (paths as CP932 text, as the
// file holds them). The list is written back at every change, so a crash loses nothing.
#pragma once

#include <string>
#include <vector>

#include "editor/shell/shellsettings.h"

namespace platform {
class Profile;
}

class CRecentFileList {
public:
    static constexpr int kSize = editorsettings::kRecentFiles.count;

    explicit CRecentFileList(platform::Profile& profile) : m_profile(profile) {}

    // Reads File1 ... File10; entries that are empty or not CP932 are skipped.
    void Load();
    // Puts the path first (once); the oldest entry falls off the end.
    void Add(const std::string& path);
    void Remove(int index);
    // Paths (UTF-8), newest first.
    const std::vector<std::string>& Paths() const { return m_paths; }
    // The menu text of entry `index`: "&1 " ... "1&0 " + the path, the home folder shown as "~" and
    // a long path shortened in its middle.
    std::string MenuText(int index) const;

private:
    void Save() const;

    platform::Profile& m_profile;
    std::vector<std::string> m_paths;
};
