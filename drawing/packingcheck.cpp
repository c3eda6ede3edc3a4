#include "drawing/packingcheck.h"

#include "platform/fs/filemessages.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace fs = platform::fs;

std::optional<fs::CScratchFolder> MakeArchiveJobFolder(std::string& message) {
    std::string pattern;
    std::optional<fs::CScratchFolder> folder =
        fs::CScratchFolder::Make(kArchiveJobFolderPrefix, &pattern);
    if (!folder) message = fs::CannotMakeFolderMessage(pattern);
    return folder;
}

std::string PackingRefusal(const std::string& target, std::optional<fs::CScratchFolder>* folder) {
    if (const std::optional<std::string> refusal =
            fs::PlaceRefusal(fs::InProgramFolder(kArchiveWorkCopy), fs::EWriteName::Own))
        return *refusal;
    // The ".cmp" goes under the name the user chose, through its links wherever they lead.
    if (const std::optional<std::string> refusal = fs::PlaceRefusal(target, fs::EWriteName::Given))
        return *refusal;
    std::string message;
    std::optional<fs::CScratchFolder> made = MakeArchiveJobFolder(message);
    if (!made) return message;
    if (folder) folder->emplace(std::move(*made));
    return {};
}
