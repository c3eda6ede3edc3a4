#include "platform/fs/jobnames.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/fs/files.h"

namespace platform::fs {

namespace {

// The six letters or digits that mkstemp and mkdtemp put at the end of a name.
constexpr std::size_t kSuffix = 6;

std::string FindProcessIdSystem() {
    // The boot: a new one at every start of the kernel, another on every machine.
    const std::optional<std::string> boot = ReadFile("/proc/sys/kernel/random/boot_id", 64);
    // The namespace: its inode, the same for every process in it.
    struct stat ns;
    if (!boot || boot->empty() || ::stat("/proc/self/ns/pid", &ns) != 0) return {};
    // FNV-1a over both: a short tag that tells systems apart, not a secret.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const std::string whole =
        *boot + ":" + std::to_string(ns.st_dev) + ":" + std::to_string(ns.st_ino);
    for (unsigned char c : whole) hash = (hash ^ c) * 0x100000001b3ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace

pid_t JobOfName(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size() + 3 + kSuffix || name.substr(0, prefix.size()) != prefix ||
        name[prefix.size()] != '-' || name[name.size() - kSuffix - 1] != '-')
        return 0;
    for (char c : name.substr(name.size() - kSuffix))
        if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
    const std::string_view digits =
        name.substr(prefix.size() + 1, name.size() - prefix.size() - kSuffix - 2);
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
    pid_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

std::string JobName(std::string_view prefix, std::string_view suffix) {
    return std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::string(suffix);
}

bool JobIsGone(pid_t pid) {
    // Our own number needs no question (a job checks its own names many times over).
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

const std::string& ProcessIdSystem() {
    static const std::string system = FindProcessIdSystem();
    return system;
}

}  // namespace platform::fs
