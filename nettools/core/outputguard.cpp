#include "nettools/core/outputguard.h"

#include <sys/stat.h>

#include <filesystem>

#include "nettools/core/librarytable.h"
#include "nettools/core/mentorjob.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/profile/profile.h"

namespace nettools {

namespace fs = platform::fs;

namespace {

// How a path names its file: its folder as the file system resolves it, its file name, and the
// file on the disk when there is one.
struct CFileKey {
    std::string folder;
    std::string name;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

CFileKey KeyOf(const std::string& path) {
    namespace stdfs = std::filesystem;
    CFileKey key;
    std::error_code error;
    const stdfs::path absolute = stdfs::absolute(stdfs::path(path), error);
    const stdfs::path whole = error ? stdfs::path(path) : absolute.lexically_normal();
    const stdfs::path folder = stdfs::weakly_canonical(whole.parent_path(), error);
    key.folder = error ? whole.parent_path().string() : folder.string();
    key.name = whole.filename().string();
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        key.exists = true;
        key.device = st.st_dev;
        key.inode = st.st_ino;
    }
    return key;
}

bool SameFile(const CFileKey& a, const CFileKey& b) {
    if (a.exists && b.exists && a.device == b.device && a.inode == b.inode) return true;
    return a.folder == b.folder && fs::EqualsNoCase(a.name, b.name);
}

bool IsLibraryName(const std::string& path) {
    return fs::HasExtension(path, ".LB3") || fs::HasExtension(path, ".LIB");
}

}  // namespace

COutputGuard::COutputGuard(const std::string& settingsPath) {
    const std::string drawing = fs::InProgramFolder(kHandOverDrawing);
    const std::string editorSettings = CLibraryTable::SettingsFileFor(drawing);
    m_protected = {drawing,
                   fs::InProgramFolder(kPinTableFile),
                   fs::InProgramFolder(kNamedPinTableFile),
                   fs::InProgramFolder(kHandOverName),
                   fs::InProgramFolder(kBoardKindFile),
                   fs::InProgramFolder(kResultHandOver),
                   settingsPath,
                   fs::InProgramFolder(kNetToolSettingsFile),
                   editorSettings,
                   fs::InProgramFolder(kEditorSettingsFile)};
    const platform::Profile settings(editorSettings);
    // The net tools load the first 51 libraries of the list, but a library the editor loads is
    // never an output either.
    for (int i = 0; i < kLibraryList.count; ++i) {
        const std::string value = settings.Get(kLibraryList, i);
        if (value.empty()) continue;
        if (const auto path = fs::FromFilePath(value)) {
            m_protected.push_back(*path);
            m_protected.push_back(fs::ResolveForeignPath(*path));
        }
    }
}

std::string COutputGuard::OutputNameFor(const std::string& name, std::string_view extension) {
    if (fs::HasExtension(name, ".drw") || fs::HasExtension(name, ".cmp")) {
        return ReplaceExtension(name, std::string(extension));
    }
    return name;
}

std::optional<std::string> COutputGuard::Collision(const std::vector<std::string>& paths) const {
    std::vector<CFileKey> keys;
    keys.reserve(m_protected.size());
    for (const std::string& file : m_protected) keys.push_back(KeyOf(file));
    for (const std::string& path : paths) {
        // A name that is a link is written where the link leads (wholefile.h): both count.
        std::vector<std::string> lands = {path};
        if (const auto target = fs::WriteTarget(path); target && *target != path)
            lands.push_back(*target);
        for (const std::string& written : lands) {
            if (IsLibraryName(written)) return path;
            const CFileKey key = KeyOf(written);
            for (const CFileKey& file : keys) {
                if (SameFile(key, file)) return path;
            }
        }
    }
    return std::nullopt;
}

bool COutputGuard::AdmitOrSay(const std::vector<std::string>& paths, CNetToolHost& host) const {
    const std::optional<std::string> collision = Collision(paths);
    if (!collision) return true;
    host.Message(fs::ProtectedOutputMessage(*collision), Icon::Exclamation, Buttons::Ok);
    return false;
}

}  // namespace nettools
