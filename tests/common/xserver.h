// A real X server for the tests that need one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/fs/files.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/serverprocess.h"

namespace tests {

// An X server of this machine that wants the cookie of its authority file (Xvfb with -auth),
// while it lives; it is ended when the object goes, or with the test's process. It chooses a
// display number nobody serves and tells it, once it takes clients, on a pipe (-displayfd). It does
// not start anew each time its last client has gone (-noreset), which would keep the next client
// waiting. It listens at its local socket, and, when told, at its TCP port too.
class CCookieXServer {
public:
    enum class ETcp { No, Listen };

    CCookieXServer(const std::string& authorityFile, const std::string& log, ETcp tcp = ETcp::No) {
        const std::string program = FindProgram("Xvfb");
        int ready[2];
        if (program.empty() || ::pipe2(ready, O_CLOEXEC) != 0) return;
        // The pipe's end is the server's descriptor 3.
        m_server.Start({program, "-displayfd", "3", "-auth", authorityFile,
                        tcp == ETcp::Listen ? "-listen" : "-nolisten", "tcp", "-noreset"},
                       log, {}, ready[1]);
        ::close(ready[1]);
        // The number, then a line end; nothing when the server cannot start (it ends).
        std::string said;
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             m_server.Started() && said.find('\n') == std::string::npos &&
             std::chrono::steady_clock::now() < end;) {
            pollfd wait{ready[0], POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char buffer[32];
            const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(ready[0]);
        if (said.find('\n') != std::string::npos) m_display = ":" + said.substr(0, said.find('\n'));
    }
    CCookieXServer(const CCookieXServer&) = delete;
    CCookieXServer& operator=(const CCookieXServer&) = delete;

    // ":N", or "" when the server did not start.
    const std::string& Display() const { return m_display; }

    // Stops the server (SIGSTOP) or lets it go on (SIGCONT), as a busy machine or a debugger
    // holds it.
    void Pause() const { m_server.Pause(); }
    void Resume() const { m_server.Resume(); }

private:
    CServerProcess m_server;
    std::string m_display;
};

// An X server of the test (CCookieXServer) that wants a cookie of its own: the authority file
// "server.xauth" in `folder` (ending in "/") holds it as a session's file does, a
// MIT-MAGIC-COOKIE-1 entry for this host's local connections, and the server takes that file.
class CXServerWithCookie {
public:
    CXServerWithCookie(const std::string& folder, const std::string& cookie,
                       CCookieXServer::ETcp tcp = CCookieXServer::ETcp::No)
        : m_authority(folder + "server.xauth"),
          m_entry(XAuthorityEntry(256, ThisHostName(), "", "MIT-MAGIC-COOKIE-1", cookie)),
          m_written(platform::fs::WriteFile(m_authority, m_entry)),
          m_server(m_authority, folder + "xvfb.log", tcp) {}

    // The authority file was written (a test fails where it was not).
    bool Written() const { return m_written; }
    // ":N", or "" when the server did not start (a test skips: no Xvfb here).
    const std::string& Display() const { return m_server.Display(); }
    const std::string& AuthorityFile() const { return m_authority; }
    // The entry of the authority file.
    const std::string& Entry() const { return m_entry; }
    CCookieXServer& Server() { return m_server; }

private:
    std::string m_authority;
    std::string m_entry;
    bool m_written;
    CCookieXServer m_server;
};

}  // namespace tests
