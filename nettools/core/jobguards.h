// Scope guards of the jobs: things a job must undo on every way out, early stops included.
#pragma once

#include <string>
#include <utility>

#include "nettools/core/nettoolhost.h"
#include "platform/fs/files.h"

namespace nettools {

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
