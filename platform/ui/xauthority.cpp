#include "platform/ui/xauthority.h"

#include <X11/Xauth.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform::ui {

namespace {

// The authorization protocols the X library presents, in its order of preference.
constexpr const char* kXTypes[] = {"XDM-AUTHORIZATION-1", "MIT-MAGIC-COOKIE-1"};
constexpr int kXTypeCount = 2;
// The family of an entry that matches every address.
constexpr std::uint16_t kXFamilyWild = 65535;

// An authority file open for reading as a stream that ends at a deadline. It is opened without
// waiting (a FIFO opens at once); each read waits until the file has something to give or its
// writer has gone, and gives up at the deadline: so does a FIFO nobody has opened to write
// (where the X library's open would wait), one whose writer says nothing, and a file that has
// not ended by then.
class CAuthorityStream {
public:
    CAuthorityStream(const std::string& path, CDeadline deadline)
        : m_file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)),
          m_deadline(deadline) {
        struct stat st {};
        if (!m_file || ::fstat(m_file.Fd(), &st) != 0) return;
        m_regular = S_ISREG(st.st_mode);
        m_stream = ::fopencookie(this, "r", {&CAuthorityStream::Read, nullptr, nullptr, nullptr});
    }
    ~CAuthorityStream() {
        if (m_stream) std::fclose(m_stream);
    }
    CAuthorityStream(const CAuthorityStream&) = delete;
    CAuthorityStream& operator=(const CAuthorityStream&) = delete;

    // The stream; null when the file cannot be opened.
    FILE* Stream() const { return m_stream; }
    bool Regular() const { return m_regular; }
    bool TimedOut() const { return m_timedOut; }

private:
    static ssize_t Read(void* cookie, char* buffer, std::size_t size) {
        auto& self = *static_cast<CAuthorityStream*>(cookie);
        for (;;) {
            if (MillisecondsLeft(self.m_deadline) == 0) {
                self.m_timedOut = true;
                return -1;
            }
            if (!(WaitFor(self.m_file.Fd(), POLLIN, self.m_deadline) &
                  (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(self.m_file.Fd(), buffer, size);
            if (n >= 0) return n;
            if (errno != EINTR && errno != EAGAIN) return -1;
        }
    }

    CDescriptor m_file;
    CDeadline m_deadline;
    FILE* m_stream = nullptr;
    bool m_regular = false;
    bool m_timedOut = false;
};

struct CDisposeAuth {
    void operator()(Xauth* entry) const { XauDisposeAuth(entry); }
};

std::string Bytes(const char* bytes, unsigned short length) {
    return length ? std::string(bytes, length) : std::string();
}

bool Matches(const Xauth& entry, std::uint16_t family, const std::string& address,
             const std::string& number) {
    const bool addressMatches =
        entry.family == kXFamilyWild ||
        (entry.family == family && Bytes(entry.address, entry.address_length) == address);
    const std::string entryNumber = Bytes(entry.number, entry.number_length);
    return addressMatches && (entryNumber.empty() || entryNumber == number);
}

// The place of the entry's protocol in the X library's order; kXTypeCount for another.
int TypeOf(const Xauth& entry) {
    const std::string name = Bytes(entry.name, entry.name_length);
    for (int type = 0; type < kXTypeCount; ++type)
        if (name == kXTypes[type]) return type;
    return kXTypeCount;
}

std::string Big16(std::size_t value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

CXCookie CookieOf(const Xauth& entry) {
    CXCookie cookie{Bytes(entry.name, entry.name_length), Bytes(entry.data, entry.data_length),
                    Big16(entry.family)};
    for (const std::string& field :
         {Bytes(entry.address, entry.address_length), Bytes(entry.number, entry.number_length),
          cookie.name, cookie.data})
        cookie.entry += Big16(field.size()) + field;
    return cookie;
}

}  // namespace

CXCookieSearch FindXCookie(const std::string& authorityFile, std::uint16_t family,
                           const std::string& address, const std::string& number,
                           CDeadline deadline) {
    CXCookieSearch search;
    // The X library asks for the real user's right to read before it opens the file.
    if (authorityFile.empty() || ::access(authorityFile.c_str(), R_OK) != 0) return search;
    CAuthorityStream file(authorityFile, deadline);
    if (!file.Stream()) return search;
    search.once = !file.Regular();
    int bestType = kXTypeCount;
    while (const std::unique_ptr<Xauth, CDisposeAuth> entry{XauReadAuth(file.Stream())}) {
        if (!Matches(*entry, family, address, number)) continue;
        const int type = TypeOf(*entry);
        if (type >= bestType) continue;
        search.cookie = CookieOf(*entry);
        bestType = type;
        if (type == 0) break;
    }
    search.ended = !file.TimedOut();
    return search;
}

CXAuthorityCopy::CXAuthorityCopy(const std::string& entry) {
    CDescriptor file(::memfd_create("tebrix-xauthority", MFD_CLOEXEC));
    if (!file) return;
    for (std::size_t written = 0; written < entry.size();) {
        const ssize_t n = ::write(file.Fd(), entry.data() + written, entry.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
    m_file = std::move(file);
}

std::string CXAuthorityCopy::Path() const {
    return m_file ? "/proc/self/fd/" + std::to_string(m_file.Fd()) : "";
}

}  // namespace platform::ui
