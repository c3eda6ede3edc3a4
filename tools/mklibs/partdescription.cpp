/*
 * Parses description text into a CDescription: ReadStatements splits each file into token lists,
 * and a fresh CReader for each file routes every list by the block that is open. The reader holds
 * at most one open pattern or part and a current library, as pointers into the description's
 * vectors. These stay valid because a vector grows only while no pointer into it is open, and the
 * library pointer is replaced right after its vector grows. Files add to one description, so
 * pattern and library names are checked against earlier files too. Drawing commands, pin positions
 * and pin numbers are checked later, when libraries are built.
 */
#include "tools/mklibs/partdescription.h"

#include <algorithm>
#include <filesystem>

#include "tools/mklibs/statementreader.h"

namespace {

// "4x3" -> 4, 3.
bool ParseSize(const std::string& text, int& x, int& y) {
    // Splits at the first 'x', and both sides must be 1 to 255: "4x3" gives 4 and 3, "0x3" fails.
    const std::size_t at = text.find('x');
    return at != std::string::npos && ParseInt(text.substr(0, at), x) &&
           ParseInt(text.substr(at + 1), y) && x > 0 && y > 0 && x < 256 && y < 256;
}

class CReader {
public:
    CReader(CDescription& desc, std::string& error) : m_desc(desc), m_error(error) {}

    // t[0] is read unchecked, so every statement needs at least one token. An open block takes
    // every line up to its "end", so "part" inside a pattern becomes a drawing command.
    bool Statement(const std::vector<std::string>& t, const std::string& where) {
        m_where = where;
        if (m_pattern) return PatternLine(t);
        if (m_part) return PartLine(t);
        if (t[0] == "pattern") return StartPattern(t);
        if (t[0] == "library") return StartLibrary(t);
        if (t[0] == "part") return StartPart(t);
        return Fail("unknown statement \"" + t[0] + "\"");
    }

    bool Finish() {
        // Runs after the file's last statement, so no block may stay open across files; the
        // message carries the place of the last statement.
        if (m_pattern || m_part) return Fail("missing \"end\"");
        return true;
    }

private:
    bool Fail(const std::string& what) {
        m_error = m_where + ": " + what;
        return false;
    }

    bool StartPattern(const std::vector<std::string>& t) {
        CPatternDesc p;
        if (t.size() != 3 || !ParseSize(t[2], p.m_nGridX, p.m_nGridY))
            return Fail("expected: pattern NAME XxY");
        // The name is checked against patterns from every file read so far.
        if (m_desc.FindPattern(t[1])) return Fail("pattern " + t[1] + " given twice");
        p.m_strName = t[1];
        p.m_strWhere = m_where;
        m_desc.m_Patterns.push_back(std::move(p));
        m_pattern = &m_desc.m_Patterns.back();
        return true;
    }

    bool PatternLine(const std::vector<std::string>& t) {
        if (t[0] == "end") {
            if (t.size() != 1) return Fail("\"end\" takes nothing");
            m_pattern = nullptr;
            return true;
        }
        // Stored unchecked; a wrong command shows only when the pattern is painted.
        CDrawCommand c{t[0], {t.begin() + 1, t.end()}, m_where};
        m_pattern->m_Commands.push_back(std::move(c));
        return true;
    }

    bool StartLibrary(const std::vector<std::string>& t) {
        if (t.size() != 2) return Fail("expected: library FILE");
        for (const CLibraryDesc& l : m_desc.m_Libraries)
            if (l.m_strFileName == t[1]) return Fail("library " + t[1] + " given twice");
        // The library stays current until the next "library" statement, but only within this file,
        // since each file gets its own reader.
        m_desc.m_Libraries.push_back(CLibraryDesc{t[1], {}, m_where});
        m_library = &m_desc.m_Libraries.back();
        return true;
    }

    bool StartPart(const std::vector<std::string>& t) {
        if (!m_library) return Fail("a part before any library");
        CPartDesc p;
        if (t.size() < 4 || !ParseSize(t[3], p.m_nX, p.m_nY))
            return Fail("expected: part NAME PREFIX XxY [blocks N] [pattern NAME]");
        p.m_strName = t[1];
        p.m_strPrefix = t[2];
        // Settings come in name and value pairs; a repeated setting overrides the earlier one.
        for (std::size_t i = 4; i < t.size(); i += 2) {
            if (i + 1 >= t.size()) return Fail("\"" + t[i] + "\" without a value");
            if (t[i] == "blocks") {
                if (!ParseInt(t[i + 1], p.m_nBlocks) || p.m_nBlocks < 1 || p.m_nBlocks > 255)
                    return Fail("blocks must be 1 to 255");
            } else if (t[i] == "pattern") {
                p.m_strPattern = t[i + 1];
            } else {
                return Fail("unknown part setting \"" + t[i] + "\"");
            }
        }
        p.m_strWhere = m_where;
        m_library->m_Parts.push_back(std::move(p));
        m_part = &m_library->m_Parts.back();
        return true;
    }

    bool PartLine(const std::vector<std::string>& t) {
        if (t[0] == "end") {
            if (t.size() != 1) return Fail("\"end\" takes nothing");
            m_part = nullptr;
            return true;
        }
        if (t[0] == "alias") {
            if (t.size() != 2) return Fail("expected: alias NAME");
            m_part->m_Aliases.push_back(t[1]);
            return true;
        }
        if (t[0] != "pin") return Fail("unknown part statement \"" + t[0] + "\"");
        // The position of "=" decides whether marks are given: in "pin L3 CLK C = 5" it is at 4,
        // so t[3] holds the marks; at 3 there are none.
        const auto eq = std::find(t.begin(), t.end(), "=");
        const std::size_t head = static_cast<std::size_t>(eq - t.begin());
        if (eq == t.end() || head < 3 || head > 4)
            return Fail("expected: pin SIDEPOS NAME [MARKS] = NUMBER ...");
        CPinDesc pin;
        static const std::string kSides = "LTRB";
        // The letter's index in "LTRB" becomes the side 0 to 3, and the rest of the token is the
        // position: "B12" gives side 3, position 12.
        const std::size_t side = t[1].empty() ? std::string::npos : kSides.find(t[1][0]);
        if (side == std::string::npos || !ParseInt(t[1].substr(1), pin.m_nPos))
            return Fail("bad pin position \"" + t[1] + "\"");
        pin.m_nSide = static_cast<int>(side);
        pin.m_strName = t[2] == "-" ? "" : t[2];
        if (head == 4) {
            pin.m_strMarks = t[3];
            // Only N, C, S and H are allowed, and repeats are accepted.
            if (pin.m_strMarks.find_first_not_of("NCSH") != std::string::npos)
                return Fail("bad pin marks \"" + t[3] + "\"");
        }
        // Any count of numbers is accepted here, none included; CPartChecker later requires one
        // per block.
        pin.m_Numbers.assign(eq + 1, t.end());
        pin.m_strWhere = m_where;
        m_part->m_Pins.push_back(std::move(pin));
        return true;
    }

    CDescription& m_desc;
    std::string& m_error;
    std::string m_where;
    CPatternDesc* m_pattern = nullptr;
    CLibraryDesc* m_library = nullptr;
    CPartDesc* m_part = nullptr;
};

}  // namespace

// Linear search that returns the first match; duplicate names are rejected while reading.
const CPatternDesc* CDescription::FindPattern(const std::string& name) const {
    for (const CPatternDesc& p : m_Patterns)
        if (p.m_strName == name) return &p;
    return nullptr;
}

bool ReadDescriptionFile(const std::string& path, CDescription& desc, std::string& error) {
    CReader reader(desc, error);
    // Finish runs only when ReadStatements succeeded, so an open block is reported only for a file
    // that read without error.
    return ReadStatements(
               path,
               [&](const std::vector<std::string>& tokens, const std::string& where) {
                   return reader.Statement(tokens, where);
               },
               error) &&
           reader.Finish();
}

bool ReadDescriptionFolder(const std::string& folder, CDescription& desc, std::string& error) {
    std::vector<std::string> files;
    std::error_code ec;
    // On a listing error the loop starts at its end and sets ec, which is checked next.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    if (ec) {
        error = folder + ": cannot be listed";
        return false;
    }
    // Sorting fixes the reading order, so a duplicate pattern or library name is always reported
    // in the later file.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        if (!ReadDescriptionFile(f, desc, error)) return false;
    return true;
}
