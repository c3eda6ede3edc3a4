#include "platform/fs/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#include "platform/text/cp932.h"

namespace platform::fs {

namespace {

// The folder a test put in place of the program's (SetProgramFolderForTesting); empty: the
// real one. Process-wide, as the program folder is.
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

std::string ReadExeFolder() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "./";
    std::string exe(buf.data(), static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

}  // namespace

const std::string& ProgramFolder() {
    static const std::string real = ReadExeFolder();
    const std::string& over = FolderOverride();
    return over.empty() ? real : over;
}

void SetProgramFolderForTesting(const std::string& folder) {
    FolderOverride() = folder;
    if (!folder.empty() && folder.back() != '/') FolderOverride() += '/';
}

std::string InProgramFolder(std::string_view name) {
    return ProgramFolder() + std::string(name);
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    std::string folder(buffer.data());
    return folder.back() == '/' ? folder : folder + "/";
}

std::optional<std::string> FromFilePath(std::string_view cp932Path) {
    auto utf8 = text::Cp932ToUtf8Strict(cp932Path);
    if (!utf8) return std::nullopt;
    return Slashes(*utf8);
}

std::optional<std::string> ToFilePath(std::string_view path) {
    return text::Utf8ToCp932(path);
}

std::string Slashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

PathParts SplitPath(std::string_view path) {
    std::string p = Slashes(path);
    PathParts parts;
    std::size_t slash = p.rfind('/');
    std::string last = p;
    if (slash != std::string::npos) {
        parts.folder = p.substr(0, slash + 1);
        last = p.substr(slash + 1);
    }
    std::size_t dot = last.rfind('.');
    if (dot == std::string::npos) {
        parts.name = last;
    } else {
        parts.name = last.substr(0, dot);
        parts.ext = last.substr(dot);
    }
    return parts;
}

std::string FileName(std::string_view path) {
    PathParts p = SplitPath(path);
    return p.name + p.ext;
}

std::string FolderOf(std::string_view path) {
    return SplitPath(path).folder;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool HasExtension(std::string_view path, std::string_view ext) {
    return EqualsNoCase(SplitPath(path).ext, ext);
}

namespace {

// The extension of `ext` in any letter case as the folder of `stem` spells it for a file there
// named `stem` + extension ("Analog" + ".lb3"): `preferred` when a file bears it, else the one
// spelled as `ext`, else the first by byte value; empty when no file there bears it (a folder of
// such a name is no file; a link to a file not there yet is a name there).
std::string ExtensionThere(const std::string& stem, std::string_view ext,
                           std::string_view preferred) {
    const std::string name = FileName(stem);
    const std::string folder = FolderOf(stem);
    std::string found;
    int rank = 3;  // 0: preferred, 1: as `ext`, 2: another spelling
    if (DIR* d = opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string_view entry(e->d_name);
            if (entry.size() != name.size() + ext.size() || entry.substr(0, name.size()) != name)
                continue;
            const std::string_view spelled = entry.substr(name.size());
            if (!EqualsNoCase(spelled, ext) || IsFolder(folder + std::string(entry))) continue;
            const int r = spelled == preferred ? 0 : spelled == ext ? 1 : 2;
            if (r < rank || (r == rank && spelled < found)) {
                rank = r;
                found = std::string(spelled);
            }
        }
        closedir(d);
    }
    return found;
}

}  // namespace

std::string WithDefaultExtension(std::string_view path, std::string_view ext) {
    const std::string whole(path);
    const std::string name = FileName(path);
    if (ext.empty() || name.empty() || IsFolder(whole)) return whole;
    if (name.find('.') == std::string::npos) {
        // No extension: the file there that bears the type's, else the type's own.
        const std::string found = ExtensionThere(whole, ext, ext);
        return whole + (found.empty() ? std::string(ext) : found);
    }
    // The type's extension in some letter case: exactly that file when it is there, else the
    // file there whose extension differs from it only in letter case, else the name as typed.
    // Any other extension is kept.
    struct stat st;
    if (name.size() <= ext.size() || !HasExtension(whole, ext) || ::lstat(whole.c_str(), &st) == 0)
        return whole;
    const std::string stem = whole.substr(0, whole.size() - ext.size());
    const std::string typed = whole.substr(stem.size());
    const std::string found = ExtensionThere(stem, ext, typed);
    return found.empty() ? whole : stem + found;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ResolveCase(std::string_view pathView) {
    std::string path = Slashes(pathView);
    if (path.empty() || Exists(path)) return path;
    // Walk the components; keep each one that exists as it is, else look for a
    // case-insensitive match among the folder's entries.
    std::string resolved;
    std::size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        if (!part.empty()) {
            std::string candidate = resolved + part;
            if (!Exists(candidate)) {
                std::string folder = resolved.empty() ? std::string(".") : resolved;
                if (DIR* d = opendir(folder.c_str())) {
                    while (dirent* e = readdir(d)) {
                        if (EqualsNoCase(e->d_name, part)) {
                            candidate = resolved + e->d_name;
                            break;
                        }
                    }
                    closedir(d);
                }
                if (!Exists(candidate)) return path;
            }
            resolved = candidate;
            if (next < path.size()) resolved += '/';
        } else if (next < path.size() && !resolved.empty() && resolved.back() != '/') {
            resolved += '/';
        }
        pos = next + 1;
    }
    return resolved;
}

std::string ResolveForeignPath(std::string_view pathView) {
    std::string path = ResolveCase(pathView);
    if (Exists(path)) return path;
    bool drive =
        path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (!drive) return path;
    std::size_t slash = path.find('/');
    while (slash != std::string::npos) {
        std::string candidate = ResolveCase(InProgramFolder(path.substr(slash + 1)));
        if (Exists(candidate)) return candidate;
        slash = path.find('/', slash + 1);
    }
    return path;
}

}  // namespace platform::fs
