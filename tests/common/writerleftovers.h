// What the suite's whole-file writer leaves beside the files it writes (platform/fs/wholefile.h),
// for the tests of the jobs that must never take such a file for a user's: a writer of its own (a
// child process) sets one file aside (".tebrix-save-<system>-<process id>-XXXXXX") and leaves one
// being written (".tebrix-save-XXXXXX", locked) in each folder, and then is killed outright
// (SIGKILL: both stay, the one being written without its lock) or sleeps on, a writer that runs,
// until the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/wholefile.h"

namespace tests {

class CWriterLeftovers {
public:
    enum class EWriter { Killed, Running };

    // `folders` end in "/".
    CWriterLeftovers(const std::vector<std::string>& folders, EWriter writer) {
        std::vector<std::string> before;
        for (const std::string& folder : folders)
            for (const std::string& name : platform::fs::ListFolder(folder))
                before.push_back(folder + name);
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        m_writer = ::fork();
        if (m_writer == 0) {
            // Never destroyed: the writer is killed.
            for (const std::string& folder : folders) {
                auto* aside = new platform::fs::CWholeFileWrite(folder + "aside.drw");
                auto* open = new platform::fs::CWholeFileWrite(folder + "open.drw");
                if (!aside->Write("set aside") || !aside->SetAside(false) || !open->Write("open"))
                    ::_exit(1);
            }
            (void)!::write(ready[1], "r", 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        const bool written = m_writer > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (writer == EWriter::Killed) End();
        if (!written) return;
        for (const std::string& folder : folders)
            for (const std::string& name : platform::fs::ListFolder(folder))
                if (name.rfind(".tebrix-save-", 0) == 0 &&
                    std::find(before.begin(), before.end(), folder + name) == before.end())
                    m_paths.push_back(folder + name);
    }
    ~CWriterLeftovers() { End(); }
    CWriterLeftovers(const CWriterLeftovers&) = delete;
    CWriterLeftovers& operator=(const CWriterLeftovers&) = delete;

    // The files left, two in each folder (none where the writer failed).
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    void End() {
        if (m_writer <= 0) return;
        ::kill(m_writer, SIGKILL);
        ::waitpid(m_writer, nullptr, 0);
        m_writer = -1;
    }

    pid_t m_writer = -1;
    std::vector<std::string> m_paths;
};

}  // namespace tests
