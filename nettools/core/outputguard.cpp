#include "nettools/core/outputguard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "nettools/core/librarytable.h"
#include "nettools/core/mentorjob.h"
#include "nettools/core/nettoolhost.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"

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

// `path` made absolute with "." and ".." taken out; as given where that cannot be done.
std::filesystem::path Normalized(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::filesystem::path(path) : absolute.lexically_normal();
}

CFileKey KeyOf(const std::string& path) {
    namespace stdfs = std::filesystem;
    CFileKey key;
    std::error_code error;
    const stdfs::path whole = Normalized(path);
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

bool SameName(const CFileKey& a, const CFileKey& b) {
    return a.folder == b.folder && fs::EqualsNoCase(a.name, b.name);
}

bool SameFile(const CFileKey& a, const CFileKey& b) {
    if (a.exists && b.exists && a.device == b.device && a.inode == b.inode) return true;
    return SameName(a, b);
}

bool IsLibraryName(const std::string& path) {
    return fs::HasExtension(path, ".LB3") || fs::HasExtension(path, ".LIB");
}

bool IsDrawingName(const std::string& path) {
    return fs::HasExtension(path, ".drw") || fs::HasExtension(path, ".cmp");
}

// Where a write of `path` lands, as one entry of one folder: the folder where the name's links
// lead (its device and inode, so that a folder reached by two ways is one) and the name in it.
// Where that folder is not there, the landing path with the folders' links followed. Two names
// that are hard links of one file land in two entries: each write replaces its own name alone.
struct CLanding {
    std::string target;  // where the name's links lead (the path the messages name)
    std::string place;   // the landing path with ".", ".." and the folders' links resolved
    std::string name;    // the file's name in its folder
    bool folderThere = false;
    dev_t device = 0;
    ino_t inode = 0;
};

CLanding LandingOf(const std::string& path) {
    namespace stdfs = std::filesystem;
    CLanding landing;
    landing.target = fs::WriteTarget(path).value_or(path);
    landing.name = fs::FileName(landing.target);
    std::error_code error;
    const stdfs::path whole = Normalized(landing.target);
    const stdfs::path place = stdfs::weakly_canonical(whole, error);
    landing.place = (error ? whole : place).string();
    const std::string folder = fs::FolderOf(landing.target);
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        landing.folderThere = true;
        landing.device = st.st_dev;
        landing.inode = st.st_ino;
    }
    return landing;
}

bool OneFile(const CLanding& a, const CLanding& b) {
    if (a.folderThere && b.folderThere)
        return a.device == b.device && a.inode == b.inode && a.name == b.name;
    return !a.folderThere && !b.folderThere && a.place == b.place;
}

// "ファイル <a>（リンク先 <target>） と <b>（リンク先 <target>） は同じファイルのため、両方には
// 書き込めません。": two files of one job that are one file, so that the second would write over
// the first.
std::string OneFileMessage(const std::string& a, const CLanding& at, const std::string& b,
                           const CLanding& bt) {
    return "ファイル " + a + fs::LinkTargetPart(a, at.target) + " と " + b +
           fs::LinkTargetPart(b, bt.target) + " は同じファイルのため、両方には書き込めません。";
}

// The message naming the first two of `files` that are one file, where `path` (one of them, when
// given) is one of the two; none when there are none.
std::optional<std::string> OneFileAmong(const std::vector<std::string>& files,
                                        const std::string* path = nullptr) {
    std::vector<CLanding> landings;
    landings.reserve(files.size());
    for (const std::string& file : files) landings.push_back(LandingOf(file));
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (path && files[i] != *path && files[j] != *path) continue;
            if (OneFile(landings[i], landings[j]))
                return OneFileMessage(files[i], landings[i], files[j], landings[j]);
        }
    }
    return std::nullopt;
}

// Where the job's file `path` is refused for where its link leads, the message naming it and
// another of the job's files (`files`) as one file, when they are: that tells more than the fixed
// file of the suite it lands on ("OUT/abc.nxt" -> "abc.net" is the native job's companion on its
// netlist). None for a file that is none or a loop of links, which keeps its own refusal.
std::optional<std::string> OneFileByLink(const std::string& path,
                                         const std::vector<std::string>& files) {
    const fs::ETargetFault fault = fs::FindWriteTarget(path, fs::EWriteName::Own).fault;
    if (fault == fs::ETargetFault::Loop || fault == fs::ETargetFault::NotRegular)
        return std::nullopt;
    return OneFileAmong(files, &path);
}

// Whether a folder that is not there can be made where `folder` names it: the nearest folder
// above it that is there takes a new folder from this user, and nothing on the way is a file.
bool CanMakeFolder(const std::string& folder) {
    namespace stdfs = std::filesystem;
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    std::error_code error;
    stdfs::path at = stdfs::absolute(stdfs::path(name), error).lexically_normal();
    if (error) return false;
    for (;;) {
        struct stat st;
        if (::stat(at.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && ::access(at.c_str(), W_OK | X_OK) == 0;
        if (errno != ENOENT || !at.has_relative_path()) return false;
        at = at.parent_path();
    }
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
        // A name that is a link is written where the link leads (wholefile.h): both count, and
        // a link never carries the output onto a drawing.
        std::vector<std::string> lands = {path};
        if (const auto target = fs::WriteTarget(path); target && *target != path) {
            if (IsDrawingName(*target)) return path;
            lands.push_back(*target);
        }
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

std::optional<std::string> COutputGuard::UncarriableName(const std::string& name) {
    namespace text = platform::text;
    const std::string shown = text::ShowableUtf8(name);
    if (!text::IsUtf8(name))
        return "出力ファイル名 " + shown + " は UTF-8 の名前ではないため使えません。";
    if (name.find_first_of("\r\n") != std::string::npos)
        return "出力ファイル名 " + shown + " は改行を含むため使えません。";
    if (!fs::ToFilePath(name))
        return "出力ファイル名 " + shown + " はシフトJISで書けないため使えません。";
    return std::nullopt;
}

std::optional<std::string> COutputGuard::OwnFileRefusal(const std::string& path) const {
    // What the suite refuses for every file of its own: no regular file, a loop, a link onto a
    // library, a drawing or a suite's file of another name.
    if (auto refusal = fs::WriteRefusal(path, fs::EWriteName::Own)) return refusal;
    // And what this job reads, also where it has no name of the suite's (a listed library).
    const auto target = fs::WriteTarget(path);
    if (!target || *target == path) return std::nullopt;
    const CFileKey key = KeyOf(*target);
    const CFileKey self = KeyOf(path);
    for (const std::string& file : m_protected) {
        const CFileKey protectedKey = KeyOf(file);
        // The file of this name, which the job writes anyway ("buhind.tmp" is one it reads too);
        // by its name alone, as the name's own file is where its link leads.
        if (SameName(self, protectedKey)) continue;
        if (SameFile(key, protectedKey)) return fs::ProtectedLinkMessage(path, *target);
    }
    return std::nullopt;
}

std::optional<std::string> COutputGuard::OneFileOf(const std::vector<std::string>& files) {
    return OneFileAmong(files);
}

std::optional<std::string> COutputGuard::PlaceFailure(const std::string& path, bool output) {
    const std::string target = fs::FindWriteTarget(path, fs::EWriteName::Own).path;
    const std::string named = fs::FolderOf(target);
    const std::string folder = named.empty() ? std::string(".") : named;
    // An output goes into a folder that is there; the job makes the folder of its report.
    const bool placed =
        fs::IsFolder(folder) ? fs::CanPutInPlace(target) : !output && CanMakeFolder(folder);
    if (placed) return std::nullopt;
    return msg::Format(output ? msg::kOpenFailed : msg::kWriteFailed, path);
}

EAdmission COutputGuard::Admit(const std::vector<std::string>& outputs,
                               const std::vector<std::string>& own, CNetToolHost& host,
                               EOutputName name) const {
    const auto say = [&host](const std::string& message, EAdmission admission) {
        host.Message(message, Icon::Exclamation, Buttons::Ok);
        return admission;
    };
    // Every output's name goes into the one-line hand-over, whoever named it.
    for (const std::string& path : outputs) {
        if (auto why = UncarriableName(path)) return say(*why, EAdmission::Refused);
    }
    // Two files of the job that are one: the later write would take the place of the earlier
    // (a netlist lost under its companion). A name given refuses the name; the fixed names of a
    // program that runs at once are files that cannot be written.
    std::vector<std::string> all = outputs;
    all.insert(all.end(), own.begin(), own.end());
    const EAdmission oneFile =
        name == EOutputName::Fixed ? EAdmission::Unwritable : EAdmission::Refused;
    // A link refused where it leads: said as one file with another of the job's where it is.
    const auto refuse = [&](const std::string& path, const std::string& refusal,
                            EAdmission admission) {
        if (auto one = OneFileByLink(path, all)) return say(*one, oneFile);
        return say(refusal, admission);
    };
    if (name == EOutputName::Fixed) {
        for (const std::vector<std::string>* files : {&outputs, &own}) {
            for (const std::string& path : *files) {
                if (auto refusal = OwnFileRefusal(path))
                    return refuse(path, *refusal, EAdmission::Unwritable);
            }
        }
    } else {
        // A file that cannot be replaced stops the job whatever its name; a link that would
        // carry the output onto what the suite keeps refuses the name.
        for (const std::string& path : outputs) {
            switch (fs::FindWriteTarget(path, fs::EWriteName::Own).fault) {
                case fs::ETargetFault::None:
                    break;
                case fs::ETargetFault::Protected:
                    return refuse(path, fs::ProtectedOutputMessage(path), EAdmission::Refused);
                case fs::ETargetFault::Loop:
                case fs::ETargetFault::NotRegular:
                    return say(*fs::WriteRefusal(path, fs::EWriteName::Own),
                               EAdmission::Unwritable);
            }
        }
        if (const std::optional<std::string> collision = Collision(outputs))
            return say(fs::ProtectedOutputMessage(*collision), EAdmission::Refused);
        for (const std::string& path : own) {
            if (auto refusal = OwnFileRefusal(path))
                return refuse(path, *refusal, EAdmission::Unwritable);
        }
    }
    if (const std::optional<std::string> one = OneFileOf(all)) return say(*one, oneFile);
    // Every file can be put in place as the user who runs the job: the first that cannot stops
    // the job before any is written, as the write would have stopped it half-way.
    for (const std::string& path : outputs) {
        if (auto failure = PlaceFailure(path, true)) return say(*failure, EAdmission::Unwritable);
    }
    for (const std::string& path : own) {
        if (auto failure = PlaceFailure(path, false)) return say(*failure, EAdmission::Unwritable);
    }
    return EAdmission::Admitted;
}

}  // namespace nettools
