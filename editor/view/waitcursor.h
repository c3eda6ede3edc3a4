// The wait cursor of the view's host for the lifetime of a scope.
#pragma once

#include "editor/view/viewhost.h"

class CWaitCursor {
public:
    explicit CWaitCursor(CViewHost& host) : m_host(host) { m_host.BeginWaitCursor(); }
    ~CWaitCursor() { m_host.EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    CViewHost& m_host;
};
