// The seam through which tests make the disk fail. Every step by which the file services of
// this folder change the disk (creating a file, writing bytes, renaming, removing, making a
// folder) first asks the installed fault plan; without a plan, which is how every program runs,
// nothing is asked and nothing changes.
//
// A plan can say "this folder is read-only" (creating fails), "this folder is full after N
// bytes" (a write stores its first bytes and then fails as a full disk does) or "the program
// stops here" (from some step, or some byte of a write, on, nothing more reaches the disk), so
// the callers' handling of each failure can be tested without a real full or read-only file
// system.
#pragma once

#include <cstddef>
#include <string>

namespace platform::fs {

enum class EDiskStep { Create, Write, Rename, Remove, MakeFolder };

class CDiskFaults {
public:
    virtual ~CDiskFaults() = default;
    // Called before each step on `path` (for a rename, the new name). For a Write, `bytes` is
    // the number of bytes to be written and the result is how many of them reach the file
    // before the write fails with "no space left"; a result of `bytes` or more lets it run
    // whole. For every other step, `bytes` is 0 and a result of 0 fails the step.
    virtual std::size_t Allow(EDiskStep step, const std::string& path, std::size_t bytes) = 0;
};

// Installs `faults` (nullptr: none) and returns the plan installed before.
CDiskFaults* InstallDiskFaults(CDiskFaults* faults);

namespace detail {
// What the installed plan lets through, as `CDiskFaults::Allow`; everything without a plan.
std::size_t DiskAllows(EDiskStep step, const std::string& path, std::size_t bytes);
}  // namespace detail

}  // namespace platform::fs
