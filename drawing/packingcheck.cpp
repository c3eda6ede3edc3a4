/*
 * Decides, before any file changes, whether a drawing may be packed into a ".cmp", giving the
 * first refusal message or an empty string. PackingRefusal runs its checks in order (both place
 * checks, making the job folder, judging the packing folder's contents, then room in the job
 * folder) and stops at the first that fails. Only when all of them pass are the folder and the
 * contents handed to the caller.
 */
#include "drawing/packingcheck.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace fs = platform::fs;

namespace {

// Why what "POST" holds cannot be packed; none when it can.
std::optional<std::string> ContentsRefusal(const CPackingContents& contents) {
    switch (contents.Fault()) {
        case CPackingContents::EFault::None:
            return std::nullopt;
        case CPackingContents::EFault::Unreadable:
            return fs::CannotReadFileMessage(contents.FaultPath());
        case CPackingContents::EFault::TooMuch:
            return std::string(kNotPackedMessage) + "(フォルダ " +
                   fs::InProgramFolder(kPackingFolder) + " の中身が多すぎるか、大きすぎます)";
    }
    return std::nullopt;
}

// Why the job's folder has no room for the packing of `contents`; none where it has, or where
// the room cannot be asked for (the archiver then tries).
std::optional<std::string> RoomRefusal(const fs::CScratchFolder& folder,
                                       const CPackingContents& contents) {
    struct statvfs system;
    // A block of 1 leaves byte counts unrounded, which is what remains where statvfs fails;
    // f_frsize is taken, or f_bsize where f_frsize is 0.
    std::uint64_t block = 1;
    if (::statvfs(folder.Path().c_str(), &system) == 0)
        block = system.f_frsize ? system.f_frsize : system.f_bsize;
    if (fs::HasRoomFor(folder.Path(), contents.LeastRoom(block))) return std::nullopt;
    // Where errno is neither ENOSPC nor EDQUOT this gives no message, and the packing is not
    // refused.
    return TemporaryFolderFullMessage(kNotPackedMessage, errno);
}

}  // namespace

std::optional<fs::CScratchFolder> MakeArchiveJobFolder(std::string& message) {
    std::string pattern;
    std::optional<fs::CScratchFolder> folder =
        fs::CScratchFolder::Make(kArchiveJobFolderPrefix, &pattern);
    // Make fills in the pattern it tried, so the message names that folder.
    if (!folder) message = fs::CannotMakeFolderMessage(pattern);
    return folder;
}

std::optional<std::string> TemporaryFolderFullMessage(const std::string& failed, int error) {
    if (error != ENOSPC && error != EDQUOT) return std::nullopt;
    return failed + "(一時フォルダ " + fs::CScratchFolder::TemporaryFolder() + " の" +
           std::string(fs::WriteErrorReason(error)) + ")";
}

std::string PackingRefusal(const std::string& target, std::optional<std::uint64_t> drawingBytes,
                           std::optional<fs::CScratchFolder>* folder, CPackingContents* contents) {
    // Both place checks run before the job folder is made, so a refusal here makes no folder.
    if (const std::optional<std::string> refusal =
            fs::PlaceRefusal(fs::InProgramFolder(kArchiveWorkCopy), fs::EWriteName::Own))
        return *refusal;
    // The ".cmp" goes under the name the user chose, through its links wherever they lead.
    if (const std::optional<std::string> refusal = fs::PlaceRefusal(target, fs::EWriteName::Given))
        return *refusal;
    std::string message;
    std::optional<fs::CScratchFolder> made = MakeArchiveJobFolder(message);
    if (!made) return message;
    // The trailing "/" is needed because Walk joins names to their folder by plain concatenation.
    CPackingContents found =
        CPackingContents::Of(fs::InProgramFolder(kPackingFolder) + "/", drawingBytes);
    if (const std::optional<std::string> refusal = ContentsRefusal(found)) return *refusal;
    if (const std::optional<std::string> refusal = RoomRefusal(*made, found)) return *refusal;
    if (folder) folder->emplace(std::move(*made));
    if (contents) *contents = std::move(found);
    return {};
}
