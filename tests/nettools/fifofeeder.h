// A writer at the far end of a FIFO, for tests of readers that must refuse a FIFO at once.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace nettools::test {

// Offers `bytes` to whoever opens the FIFO `path` for reading, until the object goes: a reader
// that waits on the FIFO gets the bytes and goes on, so a program that should refuse a FIFO but
// reads it instead shows in what it does, never by hanging.
class CFifoFeeder {
public:
    CFifoFeeder(std::string path, std::string bytes)
        : m_path(std::move(path)), m_bytes(std::move(bytes)), m_thread([this] { Feed(); }) {}
    ~CFifoFeeder() {
        m_done = true;
        m_thread.join();
    }
    CFifoFeeder(const CFifoFeeder&) = delete;
    CFifoFeeder& operator=(const CFifoFeeder&) = delete;

private:
    void Feed() {
        // A reader that only looks at the FIFO may close it between our open and our write: the
        // write then fails with EPIPE in this thread, and never ends the test by SIGPIPE.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!m_done) {
            // Succeeds only while a reader has the FIFO open.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                (void)!::write(fd, m_bytes.data(), m_bytes.size());
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::string m_path, m_bytes;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace nettools::test
