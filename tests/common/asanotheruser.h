// A part of a test run as the user "nobody" (65534, with the group of the same number and no
// other groups): for the permission cases, which root, who runs the tests here, would pass
// whatever the bits say. The part runs in a child process of its own (childpart.h).
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/common/childpart.h"

namespace tests {

inline constexpr uid_t kNobody = 65534;

// What `part` returned as "nobody", or nullopt when the child could not become that user or did
// not end by itself.
inline std::optional<std::string> AsNobody(const std::function<std::string()>& part) {
    return InChildProcess(
        [] {
            return ::setgroups(0, nullptr) == 0 && ::setgid(static_cast<gid_t>(kNobody)) == 0 &&
                   ::setuid(kNobody) == 0;
        },
        part);
}

}  // namespace tests
