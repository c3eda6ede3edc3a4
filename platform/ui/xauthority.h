// The X authority file as the X client library reads it, within a deadline. Free of Qt.
//
// The file (XAUTHORITY, else ~/.Xauthority) holds entries one after another, each a 16-bit
// big-endian family (256 local, 0 IPv4, 6 IPv6, 65535 any) and four counted fields (a 16-bit
// big-endian length, then the bytes): address, display number, authorization name, data. The X
// library (libXau's XauGetBestAuthByAddr, as libxcb asks it for a connection) reads it from the
// start, one entry at a time with XauReadAuth, and keeps only the best entry so far: an entry
// matches a connection when its family is 65535 or its family and address are the connection's,
// and its display number is empty or the connection's; of the matching entries the first
// "XDM-AUTHORIZATION-1" one ends the search, else the first "MIT-MAGIC-COOKIE-1" one is
// presented, and no other name ever. An entry cut off ends the file. So the file is read to its
// end or to the entry that ends the search, whatever its size, a pipe as a file.
//
// Here libXau's own reader takes the entries from a stream over the file that ends at a
// deadline: a FIFO nobody writes, or a device that never ends, is given up then, where the X
// library would wait for ever.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/waiting.h"

namespace platform::ui {

// The families of authority entries (and of the connections they are for).
constexpr std::uint16_t kXFamilyInternet = 0;
constexpr std::uint16_t kXFamilyInternet6 = 6;
constexpr std::uint16_t kXFamilyLocal = 256;

// An entry of an authority file.
struct CXCookie {
    std::string name;   // "MIT-MAGIC-COOKIE-1", "XDM-AUTHORIZATION-1"
    std::string data;   // the entry's bytes: the cookie, or XDM-AUTHORIZATION-1's 8 bytes and key
    std::string entry;  // the whole entry as the file holds it
};

// What the X library finds in the authority file for a connection.
struct CXCookieSearch {
    // The entry it presents; none when the file holds none or cannot be read.
    std::optional<CXCookie> cookie;
    // False when the deadline came before the end of the file or the entry that ends the search:
    // the X library would still be reading.
    bool ended = true;
    // The file gives its bytes once (a pipe such as XAUTHORITY=<(cat file), a FIFO, a device):
    // those read here are gone for the X library of this process.
    bool once = false;
};

// The search of the X library in `authorityFile` ("": none) for a connection whose peer is of
// `family` at `address` (bytes; this host's name for the local family) to display `number`
// (decimal, "0"), read before `deadline`.
CXCookieSearch FindXCookie(const std::string& authorityFile, std::uint16_t family,
                           const std::string& address, const std::string& number,
                           CDeadline deadline);

// An authority file of one entry in memory while the object lives, for the X library of this
// process where the entry's own file gave its bytes once and has them no longer.
class CXAuthorityCopy {
public:
    CXAuthorityCopy() = default;
    // Holds `entry`; holds nothing when the file cannot be made.
    explicit CXAuthorityCopy(const std::string& entry);

    bool Held() const { return static_cast<bool>(m_file); }
    // The file's name in this process ("/proc/self/fd/N"); "" when nothing is held.
    std::string Path() const;

private:
    CDescriptor m_file;
};

}  // namespace platform::ui
