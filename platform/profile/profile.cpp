#include "platform/profile/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace platform {

namespace {

// One line of the file with the line end it had ("\r\n", "\n", or "" for a last line without
// one). Lines that a write does not touch are written back byte for byte.
struct Line {
    std::string text;
    std::string end;
};

enum class Kind { Blank, Comment, Section, Key };

struct Parsed {
    Kind kind = Kind::Blank;
    std::string name;   // section name or key, without surrounding blanks
    std::string value;  // key lines: the value without surrounding blanks
};

constexpr std::string_view kCrLf = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && text::ToUpper(a) == text::ToUpper(b);
}

std::vector<Line> SplitKeepingEnds(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        std::size_t cut = nl;
        if (cut > start && bytes[cut - 1] == '\r') --cut;
        lines.push_back({std::string(bytes.substr(start, cut - start)),
                         std::string(bytes.substr(cut, nl + 1 - cut))});
        start = nl + 1;
    }
    return lines;
}

// The Windows profile reads "[name]" as a section (blanks around the name dropped), a line
// starting with ";" as a comment, and any other non-blank line as a key: the text before the
// first "=" is the key, the rest the value, both without surrounding blanks. A line without
// "=" is a key with an empty value. ']' and '=' are looked for on character boundaries.
Parsed Parse(std::string_view line) {
    Parsed p;
    std::string_view t = Trim(line);
    if (t.empty()) return p;
    if (t.front() == ';') {
        p.kind = Kind::Comment;
        return p;
    }
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        std::size_t close = text::FindChar(inner, ']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        p.kind = Kind::Section;
        p.name = std::string(Trim(inner));
        return p;
    }
    p.kind = Kind::Key;
    std::size_t eq = text::FindChar(t, '=');
    if (eq == std::string_view::npos) {
        p.name = std::string(t);
    } else {
        p.name = std::string(Trim(t.substr(0, eq)));
        p.value = std::string(Trim(t.substr(eq + 1)));
    }
    return p;
}

// Where a section and a key stand in the file. Only the first section of a name counts, and
// in it the first line of the key.
struct Location {
    std::optional<std::size_t> section;  // line of "[section]"
    std::optional<std::size_t> key;      // line of the key
    std::size_t insertAfter = 0;         // last key line of the section, else its header
    std::string value;
};

Location Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Location loc;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Parsed p = Parse(lines[i].text);
        if (p.kind == Kind::Section) {
            if (inside) break;  // the end of the first section of that name
            if (SameName(p.name, section)) {
                inside = true;
                loc.section = i;
                loc.insertAfter = i;
            }
            continue;
        }
        if (!inside || p.kind != Kind::Key) continue;
        // A new key goes after the last key, so that blank lines and comments that lead into
        // the next section stay in front of it.
        loc.insertAfter = i;
        if (!loc.key && SameName(p.name, key)) {
            loc.key = i;
            loc.value = std::move(p.value);
        }
    }
    return loc;
}

std::optional<std::string> Lookup(const std::string& path, std::string_view section,
                                  std::string_view key) {
    auto bytes = fs::ReadFile(path, kSettingsFileLimit);
    if (!bytes) return std::nullopt;
    Location loc = Find(SplitKeepingEnds(*bytes), section, key);
    if (!loc.key) return std::nullopt;
    return loc.value;
}

// A value enclosed in a pair of single or double quotation marks is read without them.
std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

int Profile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    auto found = Lookup(m_path, section, key);
    if (!found) return defaultValue;
    std::string value = Unquote(std::move(*found));
    if (value.empty()) return defaultValue;
    // Optional sign, then decimal digits up to the first other character. The digits are
    // taken modulo 2^32 as the Windows conversion does; there is no overflow error.
    std::size_t i = 0;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
    std::uint32_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = n * 10u + static_cast<std::uint32_t>(value[i] - '0');
    if (negative) n = 0u - n;
    return static_cast<int>(n);
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    auto found = Lookup(m_path, section, key);
    if (!found) return std::string(defaultValue);
    return Unquote(std::move(*found));
}

bool Profile::HasKey(std::string_view section, std::string_view key) const {
    return Lookup(m_path, section, key).has_value();
}

std::optional<std::string> Profile::Problem() const {
    if (fs::ReadFile(m_path, kSettingsFileLimit)) return std::nullopt;
    struct stat st;
    if (::stat(m_path.c_str(), &st) != 0) {
        // No file: the defaults. A chain of links that never ends is a file that is there and
        // cannot be read, as a folder of that name is.
        return errno == ELOOP ? std::optional(fs::CannotReadFileMessage(m_path)) : std::nullopt;
    }
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > kSettingsFileLimit)
        return fs::TooLargeFileMessage(m_path);
    return fs::CannotReadFileMessage(m_path);
}

bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return SetAll({CProfileEntry(section, key, value)});
}

bool Profile::SetAll(const std::vector<CProfileEntry>& entries) {
    m_writeError = 0;
    m_tooLarge = false;
    // Nothing to write (a list that was empty and stays so): no file is made, none is read.
    if (entries.empty()) return true;
    // A line break would split the entry and could start a section of its own.
    for (const CProfileEntry& e : entries) {
        if (HasLineBreak(e.section) || HasLineBreak(e.key) || HasLineBreak(e.value) ||
            Trim(e.key).empty())
            return Failed(EINVAL);
    }
    std::string bytes;
    bool read = false;
    if (auto old = fs::ReadFile(m_path, kSettingsFileLimit)) {
        bytes = std::move(*old);
        read = true;
    } else if (fs::Exists(m_path)) {
        return Failed(EIO);  // there but unreadable: never replace what we cannot keep
    }
    std::vector<Line> lines = SplitKeepingEnds(bytes);
    std::size_t added = 0;
    for (const CProfileEntry& e : entries) {
        const Location loc = Find(lines, e.section, e.key);
        std::string entry = e.key + "=" + e.value;
        added += entry.size() + e.section.size() + 8;
        if (loc.key) {
            // Replace the value in place, keeping the key as the file spells it.
            Line& line = lines[*loc.key];
            line.text = Parse(line.text).name + "=" + e.value;
            line.end = kCrLf;
        } else if (loc.section) {
            if (lines[loc.insertAfter].end.empty()) lines[loc.insertAfter].end = kCrLf;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(loc.insertAfter) + 1,
                         Line{std::move(entry), std::string(kCrLf)});
        } else {
            if (!lines.empty() && lines.back().end.empty()) lines.back().end = kCrLf;
            lines.push_back({"[" + e.section + "]", std::string(kCrLf)});
            lines.push_back({std::move(entry), std::string(kCrLf)});
        }
    }

    std::string out;
    out.reserve(bytes.size() + added);
    for (const Line& l : lines) {
        out += l.text;
        out += l.end;
    }
    // The file already holds what the write would leave there (the editor writes its recent
    // files at every opening): it stays as it is, and nobody waits for the disk.
    if (read && out == bytes) return true;
    // A file this write would leave larger than the readers take would read as empty from then
    // on: it is not made, and the file keeps what it has.
    if (out.size() > kSettingsFileLimit) return Failed(EFBIG, true);
    if (fs::ReplaceFile(m_path, out)) return true;
    return Failed(errno);
}

bool Profile::Failed(int error, bool tooLarge) {
    m_writeError = error;
    m_tooLarge = tooLarge;
    return false;
}

bool Profile::WriteInt(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

std::string Profile::Get(const CSettingList& list, int index) const {
    return list.HasIndex(index) ? GetString(list.section, list.Key(index), "") : std::string();
}

bool Profile::Has(const CSettingList& list, int index) const {
    return list.HasIndex(index) && HasKey(list.section, list.Key(index));
}

bool Profile::Set(const CSettingList& list, int index, std::string_view value) {
    return list.HasIndex(index) && WriteString(list.section, list.Key(index), value);
}

bool Profile::SetList(const CSettingList& list, const std::vector<std::string>& entries) {
    std::vector<CProfileEntry> writes;
    for (int i = 0; i < list.count; ++i) {
        if (i < static_cast<int>(entries.size())) {
            writes.emplace_back(list.section, list.Key(i), entries[static_cast<std::size_t>(i)]);
        } else if (Has(list, i)) {
            writes.emplace_back(list.section, list.Key(i), "");
        }
    }
    return SetAll(writes);
}

std::string Profile::WriteFailureReason() const {
    if (m_tooLarge) return std::string(kTooLargeToWriteReason);
    return std::string(fs::WriteErrorReason(m_writeError));
}

std::string Profile::WriteFailureMessage() const {
    if (m_tooLarge) return fs::WithReason(fs::CannotWriteFileMessage(m_path), WriteFailureReason());
    return Problem().value_or(fs::WriteFailureMessage(m_path, fs::EWriteName::Own, m_writeError));
}

std::string ChooseSettingsFile(std::string_view fileName) {
    std::string name(fileName);
    if (const std::string here = fs::CurrentFolder(); !here.empty()) {
        std::string candidate = fs::ResolveCase(here + name);
        if (fs::Exists(candidate) && !fs::IsFolder(candidate) &&
            ::access(candidate.c_str(), R_OK) == 0)
            return candidate;
    }
    return fs::ResolveCase(fs::InProgramFolder(name));
}

}  // namespace platform
