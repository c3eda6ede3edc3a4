/*
 * Builds the CP932 text of the part listing and reads the library list from settings text. The
 * title, head and body functions each return whole lines ended by CR LF, which a caller joins in
 * order: the title once, then head and body for each library. ListingNameLines lays out both the
 * part names and the pattern names. LibraryValues scans settings text for the first [Library]
 * section, and LibraryPath turns one of its values into a file-system path.
 */
#include "libedit/liblisting.h"

#include "libstore/dvodata.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace libedit {

namespace {

constexpr std::size_t kNamesPerLine = 5;
constexpr std::size_t kNameColumn = 21;
constexpr char kIndent[] = "      ";  // six blanks
constexpr char kCrLf[] = "\r\n";

// A trailing CR is dropped as well, so text with CR LF endings, split on LF alone, gives the same
// lines as text with LF endings.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool IsLibraryValue(std::string_view value) {
    return platform::fs::HasExtension(value, ".LB3") || platform::fs::HasExtension(value, ".LIB");
}

// Only an ASCII letter followed by a colon counts: "C:\A.LB3" and "c:a.lib" match, while "1:" or a
// one-byte value does not.
bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string ListingTitle() {
    return std::string(kCrLf) + platform::text::Sjis("部品一覧リスト") + kCrLf;
}

// Example: names "A" and "BC" give six blanks, "A" with 20 blanks, "BC" with 19 blanks, then CR
// LF. With exactly five names the loop emits the full line and clears it, so the return still adds
// a line of six blanks alone; an empty list gives only that line.
std::string ListingNameLines(const std::vector<std::string>& names) {
    std::string out;
    std::string line;
    std::size_t inLine = 0;
    for (const std::string& name : names) {
        line += name;
        // A name of 21 bytes or more gets no padding, so the next name on the line follows it
        // directly.
        if (name.size() < kNameColumn) line.append(kNameColumn - name.size(), ' ');
        if (++inLine == kNamesPerLine) {
            out += kIndent + line + kCrLf;
            line.clear();
            inLine = 0;
        }
    }
    return out + kIndent + line + kCrLf;
}

std::string ListingLibraryHead(std::string_view pathCp932, bool chosen) {
    std::string out = kCrLf;
    out += "[LIB] ";
    out += pathCp932;
    out += kCrLf;
    return out + platform::text::Sjis(chosen ? "  部品名" : "  部品名：") + kCrLf;
}

std::string ListingLibraryBody(const CDvoData& library) {
    std::string out;
    std::vector<std::string> names;
    for (const auto& entry : library.m_Names) names.push_back(entry->m_strName);
    out += ListingNameLines(names);
    std::vector<std::string> patterns;
    for (const auto& pattern : library.m_Patterns) patterns.push_back(pattern->m_strName);
    // The pattern names still get their closing line from ListingNameLines when there are none, so
    // a library without patterns ends with a line of six blanks.
    if (!patterns.empty()) out += platform::text::Sjis("  ﾊﾟﾀｰﾝ名：") + kCrLf;
    return out + ListingNameLines(patterns);
}

std::optional<std::vector<std::string>> LibraryValues(std::string_view settings) {
    const std::string header = "[" + std::string(kLibraryList.section) + "]";
    std::vector<std::string> values;
    bool inSection = false;
    bool seen = false;
    while (!settings.empty()) {
        // Lines end at LF; the last line needs none.
        const auto end = settings.find('\n');
        const std::string_view line =
            Trim(end == std::string_view::npos ? settings : settings.substr(0, end));
        settings.remove_prefix(end == std::string_view::npos ? settings.size() : end + 1);
        if (!line.empty() && line.front() == '[') {
            // Only the first [Library] section counts.
            if (inSection) break;
            // A header must equal "[" + kLibraryList.section + "]" apart from letter case; blanks
            // inside the brackets are not trimmed, so they make it a different section.
            inSection = !seen && platform::fs::EqualsNoCase(line, header);
            seen = seen || inSection;
            continue;
        }
        // Lines outside the section, blank lines and lines starting with ';' after trimming are
        // skipped; the key before '=' is never looked at.
        if (!inSection || line.empty() || line.front() == ';') continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view value = Trim(line.substr(equals + 1));
        // Quotes are stripped only when the same mark opens and closes the value: 'A.LB3' becomes
        // A.LB3.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (IsLibraryValue(value)) values.emplace_back(value);
    }
    // A section that is present but holds no library value gives an empty list, not nullopt.
    if (!seen) return std::nullopt;
    return values;
}

std::optional<std::string> LibraryPath(std::string_view value) {
    auto decoded = platform::fs::FromFilePath(value);
    if (!decoded) return std::nullopt;
    if (!decoded->empty() && decoded->front() == '/') return decoded;
    if (HasDriveLetter(*decoded)) return platform::fs::ResolveForeignPath(*decoded);
    // The value is appended to ProgramFolder() as it is, with no separator added here; an empty
    // value gives the program folder itself.
    return platform::fs::ProgramFolder() + *decoded;
}

}  // namespace libedit
