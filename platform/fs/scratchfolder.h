// A folder of one job's own for files nobody else may see or touch while it works (an outside
// program run there, its results read back): made fresh below the temporary folder, and removed
// with everything in it when the object goes, however the job ends.
//
// The folder is "<TMPDIR>/<prefix>-XXXXXX" (TMPDIR when it is set and not empty, else "/tmp"),
// made by mkdtemp with mode 0700, so no other user reaches what it holds and no earlier folder is
// ever taken over. The removal walks it through open folders (openat, unlinkat) and never
// follows a symbolic link: a link found in it goes as a link, and what it leads to stays, even
// where a folder was swapped for a link while the walk ran.
//
// Making the folder passes the disk-fault seam (EDiskStep::MakeFolder on the folder's pattern),
// so a test can make it fail; the removal does not, since it only takes back what the process
// made for itself, and a test's fault plan must not leave it behind in the temporary folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::fs {

class CScratchFolder {
public:
    // A new folder, or nullopt when none can be made (`pattern`, when given, then holds the
    // pattern tried, "<TMPDIR>/<prefix>-XXXXXX", for the message).
    static std::optional<CScratchFolder> Make(std::string_view prefix,
                                              std::string* pattern = nullptr);
    // Removes the folder and all it holds (see above).
    ~CScratchFolder();
    CScratchFolder(CScratchFolder&& other) noexcept;
    CScratchFolder& operator=(CScratchFolder&&) = delete;
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path + std::string(name); }

private:
    explicit CScratchFolder(std::string path) : m_path(std::move(path)) {}
    std::string m_path;  // empty once moved from
};

}  // namespace platform::fs
