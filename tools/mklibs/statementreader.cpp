/*
 * Splits a text file into statements of blank-separated tokens and hands each non-empty one to a
 * handler, together with its "file:line" location.
 */
#include "tools/mklibs/statementreader.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // Fails on empty text, a leading blank or '+', trailing characters, or a value outside int.
    return ec == std::errc{} && p == end;
}

bool ReadStatements(const std::string& path, const CStatementHandler& statement,
                    std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Locations carry only the file's own name, and line numbers count from 1, blank and comment
    // lines included.
    const std::string file = std::filesystem::path(path).filename().string();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);
        // A false from the handler ends reading and leaves `error` as the handler set it.
        if (!tokens.empty() && !statement(tokens, file + ":" + std::to_string(number)))
            return false;
    }
    return true;
}
