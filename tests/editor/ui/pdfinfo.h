// What pdfinfo (poppler-utils) reports on a PDF file a test has printed, field by field, and the
// shell command runner it uses.
#pragma once

#include <cstdio>
#include <string>

namespace tests {

// What a shell command prints on standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, pipe)) out += buf;
        ::pclose(pipe);
    }
    return out;
}

// pdfinfo's report on the PDF file at `path`.
inline std::string PdfInfo(const std::string& path) {
    return CommandOutput("pdfinfo '" + path + "'");
}

// The text of the line "<field>:" of a pdfinfo report, without the blanks before it; "<none>"
// when the report has no such line.
inline std::string PdfField(const std::string& info, const std::string& field) {
    const std::string head = field + ":";
    std::size_t at = info.rfind(head, 0) == 0 ? 0 : info.find("\n" + head);
    if (at == std::string::npos) return "<none>";
    at = info.find_first_not_of(' ', info.find(':', at) + 1);
    if (at == std::string::npos) return "";
    return info.substr(at, info.find('\n', at) - at);
}

}  // namespace tests
