// The plain-text descriptions the generators read: one statement a line, tokens separated by
// blanks, "#" starting a comment that runs to the end of the line.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A whole decimal integer; false for anything else.
bool ParseInt(const std::string& text, int& value);

// Handles the tokens of one statement; `where` is "file:line" for messages.
using CStatementHandler =
    std::function<bool(const std::vector<std::string>& tokens, const std::string& where)>;

// Calls `statement` for every line of the file that holds a token, stopping at its first false.
// False, with `error` set, when the file cannot be read.
bool ReadStatements(const std::string& path, const CStatementHandler& statement,
                    std::string& error);
