// A disk that fails on purpose, for one test: the fault plan is installed in the file services
// while the object lives (platform/fs/diskfaults.h). Folders are path prefixes; a folder given
// without its closing "/" gets one.
//
//   CDiskFaultPlan disk;
//   disk.Full(folder / "OUT");        // OUT takes no byte: every write there fails
//   disk.Full(folder / "OUT", 4096);  // OUT takes 4,096 bytes in all, then fails
//   disk.ReadOnly(folder / "DRW");    // nothing can be created, renamed or removed in DRW
//   disk.StopAfter(7);                // the program stops after its 7th step on the disk
//   disk.Fail(EDiskStep::Rename, folder / "OUT/abc.nxt");  // that one step fails, each time
//   disk.StopAfterBytes(folder, 0);   // the program stops at its first write below folder,
//                                     // right after the open that created or emptied the file
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/diskfaults.h"

class CDiskFaultPlan : public platform::fs::CDiskFaults {
public:
    using EDiskStep = platform::fs::EDiskStep;

    CDiskFaultPlan() : m_before(platform::fs::InstallDiskFaults(this)) {}
    ~CDiskFaultPlan() override { platform::fs::InstallDiskFaults(m_before); }
    CDiskFaultPlan(const CDiskFaultPlan&) = delete;
    CDiskFaultPlan& operator=(const CDiskFaultPlan&) = delete;

    // Writes below `folder` store `room` bytes in all and then fail as on a full disk; files
    // can still be created, renamed and removed there.
    CDiskFaultPlan& Full(const std::string& folder, std::size_t room = 0) {
        m_full.push_back({AsFolder(folder), room});
        return *this;
    }
    // Nothing can be created, renamed into, removed or made below `folder`.
    CDiskFaultPlan& ReadOnly(const std::string& folder) {
        m_readOnly.push_back(AsFolder(folder));
        return *this;
    }
    // The first `steps` steps run; from then on nothing more reaches the disk, as when the
    // program is stopped at that moment (the program itself runs on and sees failures).
    CDiskFaultPlan& StopAfter(std::size_t steps) {
        m_stopAfter = steps;
        return *this;
    }
    // The step `step` on exactly `path` fails (for a rename, `path` is the new name; a write
    // stores none of its bytes); every other step goes through.
    CDiskFaultPlan& Fail(EDiskStep step, const std::string& path) {
        m_failing.emplace_back(step, path);
        return *this;
    }
    // The program stops once `bytes` bytes in all have been written below `folder`: the write
    // that reaches that mark stores its bytes up to it, and from then on nothing more reaches
    // the disk (as with StopAfter). With 0 it stops at the first write there, so a writer that
    // empties a file in place is caught between that and its bytes.
    CDiskFaultPlan& StopAfterBytes(const std::string& folder, std::size_t bytes) {
        m_byteStopFolder = AsFolder(folder);
        m_bytesBeforeStop = bytes;
        return *this;
    }
    // Every step asked so far, allowed or not.
    const std::vector<std::pair<EDiskStep, std::string>>& Steps() const { return m_steps; }

    std::size_t Allow(EDiskStep step, const std::string& path, std::size_t bytes) override {
        m_steps.emplace_back(step, path);
        if (m_stopped || m_steps.size() > m_stopAfter) return 0;
        for (const auto& [failing, failingPath] : m_failing)
            if (step == failing && path == failingPath) return 0;
        for (const std::string& f : m_readOnly)
            if (Below(path, f)) return 0;
        if (step != EDiskStep::Write) return 1;
        if (!m_byteStopFolder.empty() && Below(path, m_byteStopFolder)) {
            if (bytes >= m_bytesBeforeStop) {
                m_stopped = true;
                return m_bytesBeforeStop;
            }
            m_bytesBeforeStop -= bytes;
        }
        for (auto& [folder, room] : m_full) {
            if (!Below(path, folder)) continue;
            const std::size_t taken = bytes < room ? bytes : room;
            room -= taken;
            return taken;
        }
        return bytes;
    }

private:
    static std::string AsFolder(std::string folder) {
        if (folder.empty() || folder.back() != '/') folder += '/';
        return folder;
    }
    static bool Below(const std::string& path, const std::string& folder) {
        return path.compare(0, folder.size(), folder) == 0;
    }

    platform::fs::CDiskFaults* m_before;
    std::vector<std::pair<std::string, std::size_t>> m_full;
    std::vector<std::string> m_readOnly;
    std::vector<std::pair<EDiskStep, std::string>> m_failing;
    std::size_t m_stopAfter = static_cast<std::size_t>(-1);
    std::string m_byteStopFolder;  // empty: no stop amid the bytes
    std::size_t m_bytesBeforeStop = 0;
    bool m_stopped = false;
    std::vector<std::pair<EDiskStep, std::string>> m_steps;
};
