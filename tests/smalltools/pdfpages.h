// Counting the pages of a PDF that Qt's printer wrote: one "/Type /Page" object per page.
#pragma once

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace smalltools::test {

inline int PdfPageCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string pdf = bytes.str();
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

}  // namespace smalltools::test
