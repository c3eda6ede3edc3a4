// Byte streams written as hex text, the form of the annotated fixtures: two hex digits a byte,
// "XX*N" repeats a byte N times, "..." is ASCII text, '#' comments to the end of the line.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::uint8_t> ParseHexText(std::string_view text) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            for (std::size_t k = i + 1; k < end; ++k)
                out.push_back(static_cast<std::uint8_t>(text[k]));
            i = end + 1;
        } else {
            const int value = std::stoi(std::string(text.substr(i, 2)), nullptr, 16);
            i += 2;
            int count = 1;
            if (i < text.size() && text[i] == '*') {
                std::size_t used = 0;
                count = std::stoi(std::string(text.substr(i + 1)), &used);
                i += 1 + used;
            }
            out.insert(out.end(), static_cast<std::size_t>(count),
                       static_cast<std::uint8_t>(value));
        }
    }
    return out;
}
