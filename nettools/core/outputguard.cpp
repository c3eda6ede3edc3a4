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
    if (name == EOutputName::Fixed) {
        for (const std::vector<std::string>* files : {&outputs, &own}) {
            for (const std::string& path : *files) {
                if (auto refusal = OwnFileRefusal(path))
                    return say(*refusal, EAdmission::Unwritable);
            }
        }
        return EAdmission::Admitted;
    }
    // A file that cannot be replaced stops the job whatever its name; a link that would carry
    // the output onto what the suite keeps refuses the name.
    for (const std::string& path : outputs) {
        switch (fs::FindWriteTarget(path, fs::EWriteName::Own).fault) {
            case fs::ETargetFault::None:
                break;
            case fs::ETargetFault::Protected:
                return say(fs::ProtectedOutputMessage(path), EAdmission::Refused);
            case fs::ETargetFault::Loop:
            case fs::ETargetFault::NotRegular:
                return say(*fs::WriteRefusal(path, fs::EWriteName::Own), EAdmission::Unwritable);
        }
    }
    if (const std::optional<std::string> collision = Collision(outputs))
        return say(fs::ProtectedOutputMessage(*collision), EAdmission::Refused);
    for (const std::string& path : own) {
        if (auto refusal = OwnFileRefusal(path)) return say(*refusal, EAdmission::Unwritable);
    }
    return EAdmission::Admitted;
}

}  // namespace nettools
