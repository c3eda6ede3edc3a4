// Checks for output files that a job puts in place in groups (a main file and its companions,
// nettools/core/outputfiles.h), on a disk that stops or fails: the earlier bytes a test lays
// under a name, the temporaries of whole-file writes left in a folder, and the rule that must
// hold at any moment for one group.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "tests/common/tempfolder.h"

namespace nettools::test {

// The bytes a test lays under `name` as an earlier output, before the job writes it.
inline std::string Earlier(const std::string& name) {
    return "earlier " + name + "\r\n";
}

// Names (each after its sub-folder) of temporaries of whole-file writes left in the sub-folders
// `subs` ("" for the folder itself, else ending in "/") of `folder`.
inline std::vector<std::string> SaveTemporaries(const CTempProgramFolder& folder,
                                                std::initializer_list<const char*> subs) {
    std::vector<std::string> left;
    for (const char* sub : subs) {
        for (const std::string& name : platform::fs::ListFolder(folder / sub)) {
            if (name.rfind(".tebrix-save-", 0) == 0) left.push_back(sub + name);
        }
    }
    return left;
}

// The rule for any moment, for one group of final names (its main file first): the main file
// holds its earlier bytes (nothing, without `earlier`) or the complete new ones of `fresh`, and
// each companion is missing or of its main file's generation, earlier beside earlier and new
// beside new.
inline void ExpectSoundGroup(const CTempProgramFolder& folder,
                             const std::vector<std::string>& group,
                             const std::map<std::string, std::string>& fresh, bool earlier,
                             const std::string& what) {
    if (group.empty()) return;
    const std::string main = folder.Read(group[0]);
    const bool isNew = main == fresh.at(group[0]);
    EXPECT_TRUE(isNew || main == (earlier ? Earlier(group[0]) : "<missing>"))
        << what << ": " << group[0] << " holds " << main.substr(0, 60);
    for (std::size_t i = 1; i < group.size(); ++i) {
        const std::string bytes = folder.Read(group[i]);
        if (bytes == "<missing>") continue;
        EXPECT_EQ(bytes, isNew ? fresh.at(group[i]) : Earlier(group[i]))
            << what << ": " << group[i] << " beside " << group[0] << " holding "
            << main.substr(0, 60);
    }
}

}  // namespace nettools::test
