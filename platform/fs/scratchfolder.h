// A folder of one job's own for files nobody else may see or touch while it works (an outside
// program run there, its results read back): made fresh below the temporary folder, and removed
// with everything in it when the object goes, however the job's code returns (see below for a
// job that is killed).
//
// The folder is made by mkdtemp as "<TMPDIR>/<prefix>-<process id>-XXXXXX" (TMPDIR when it is
// set and not empty, else "/tmp") with mode 0700, so no other user reaches what it holds and no
// earlier folder is ever taken over: it bears the name of a job's folder from the moment it
// exists. The job holds an advisory lock on it (flock) for as long as the object lives. A folder
// is the job's only once it holds the lock and the folder it locked is still the one of that
// name: until then a job of another process id namespace (where the number names no process)
// may lock and remove it as a killed job's, and the job makes another (a few times at most).
// Where no lock can be had (a file system without them), the folder serves unlocked, and no job
// can lock it to remove it either.
//
// A job that is killed outright (SIGKILL) takes nothing away: its folder stays, whenever the
// kill comes. The next `Make` of the same prefix below the same temporary folder removes it,
// and every folder named as a job's whose job is certainly gone: a folder (not a link of that
// name) of this user, whose process id no longer runs (platform/fs/jobnames.h), and whose lock
// it can take (a live job of another process id namespace holds it still). Folders of other
// names ("<prefix>-XXXXXX", which earlier builds made first), and those of other users, stay.
//
// A removal walks the folder through open folders (openat, unlinkat) and never follows a
// symbolic link: a link found in it goes as a link, and what it leads to stays, even where a
// folder was swapped for a link while the walk ran. It empties every folder whatever mode a copy
// gave it (a folder copied with its mode 0500 or 0000): each folder below is given its owner's
// read, write and search before it is opened, through a handle that follows no link, so what a
// link leads to keeps its mode.
//
// Making the folder passes the disk-fault seam (EDiskStep::MakeFolder on the folder's pattern),
// so a test can make it fail; the removals do not, since they only take back what jobs made for
// themselves, and a test's fault plan must not leave a folder behind in the temporary folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::fs {

class CScratchFolder {
public:
    // A new folder, or nullopt when none can be made (`pattern`, when given, then holds the
    // pattern of the job's folder tried, "<TMPDIR>/<prefix>-<process id>-XXXXXX", for the
    // message).
    static std::optional<CScratchFolder> Make(std::string_view prefix,
                                              std::string* pattern = nullptr);
    // The temporary folder below which the folders are made: TMPDIR when it is set and not
    // empty, else "/tmp"; without a closing "/".
    static std::string TemporaryFolder();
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
    CScratchFolder(std::string path, int lock) : m_path(std::move(path)), m_lock(lock) {}
    std::string m_path;  // empty once moved from
    int m_lock = -1;     // the folder, open and locked; -1 without a lock
};

}  // namespace platform::fs
