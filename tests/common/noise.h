// Bytes that no archiver compresses, the same on every run: for the tests whose archive must take
// the room its data takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tests {

inline std::string Noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 0x12345678;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace tests
