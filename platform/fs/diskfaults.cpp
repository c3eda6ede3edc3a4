/*
 * Holds the one installed fault plan; InstallDiskFaults swaps it and DiskAllows asks it.
 */
#include "platform/fs/diskfaults.h"

namespace platform::fs {

namespace {

CDiskFaults* g_faults = nullptr;

}  // namespace

CDiskFaults* InstallDiskFaults(CDiskFaults* faults) {
    CDiskFaults* before = g_faults;
    g_faults = faults;
    return before;
}

namespace detail {

std::size_t DiskAllows(EDiskStep step, const std::string& path, std::size_t bytes) {
    // With no plan a write gets all its bytes and any other step a nonzero 1.
    if (!g_faults) return step == EDiskStep::Write ? bytes : 1;
    return g_faults->Allow(step, path, bytes);
}

}  // namespace detail

}  // namespace platform::fs
