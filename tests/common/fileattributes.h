// A file or folder made immutable or append-only for one test (the attributes of chattr +i and
// +a), so that not even root may write into it, rename over it or remove it: the one way a test
// that runs as root has to show a folder that takes no new file. The attribute goes again when
// the object goes, so that the test's folder can be removed.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace tests {

// Sets (`on`) or clears the attribute `flag` (FS_IMMUTABLE_FL, FS_APPEND_FL) of `path`; false
// when the file system or our rights do not allow it.
inline bool SetFileAttribute(const std::string& path, int flag, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | flag) : (flags & ~flag);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

class CFileAttribute {
public:
    CFileAttribute(std::string path, int flag)
        : m_path(std::move(path)), m_flag(flag), m_set(SetFileAttribute(m_path, m_flag, true)) {}
    ~CFileAttribute() {
        if (m_set) SetFileAttribute(m_path, m_flag, false);
    }
    CFileAttribute(const CFileAttribute&) = delete;
    CFileAttribute& operator=(const CFileAttribute&) = delete;
    // Whether the attribute could be set (root, on a file system that has it).
    bool IsSet() const { return m_set; }

private:
    std::string m_path;
    int m_flag;
    bool m_set;
};

}  // namespace tests
