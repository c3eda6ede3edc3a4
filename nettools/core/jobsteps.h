// Steps that several jobs take alike: the existence test of the output before anything is
// written, and scope guards for what a job must undo on every way out, early stops included.
#pragma once

#include <string>
#include <utility>

#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"

namespace nettools {

enum class EOutputFile {
    Created,   // it did not exist and is now there, empty
    Existing,  // it existed and the user agreed to overwrite it
    Stop,      // overwriting declined, or it cannot be created (after message 104): stop
};

// The existence test of a job's output (a file-system path): created when missing; when it
// exists already, the question "ﾌｧｲﾙが既に存在します。上書きしますか？".
EOutputFile PrepareOutputFile(const std::string& path, CNetToolHost& host);

// The wait cursor from construction to destruction (or to End, whichever comes first).
class CWaitCursor {
public:
    explicit CWaitCursor(CNetToolHost& host) : m_host(&host) { m_host->BeginWaitCursor(); }
    ~CWaitCursor() { End(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void End() {
        if (m_host) m_host->EndWaitCursor();
        m_host = nullptr;
    }

private:
    CNetToolHost* m_host;
};

// Deletes a file when the scope ends: a marker or a temporary file of the job.
class CRemoveOnExit {
public:
    explicit CRemoveOnExit(std::string path) : m_path(std::move(path)) {}
    ~CRemoveOnExit() { platform::fs::RemoveFile(m_path); }
    CRemoveOnExit(const CRemoveOnExit&) = delete;
    CRemoveOnExit& operator=(const CRemoveOnExit&) = delete;

private:
    std::string m_path;
};

}  // namespace nettools
