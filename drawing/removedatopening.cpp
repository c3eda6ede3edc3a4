#include "drawing/removedatopening.h"

#include "drawing/unpackedname.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/wholefile.h"

namespace fs = platform::fs;

namespace {

// The name and where its links lead, as the messages name them.
std::string Named(const std::string& path) {
    return path + fs::LinkTargetPart(path, fs::WhereWriteLands(path));
}

}  // namespace

std::optional<std::string> RemovedAtOpeningRefusal(const std::string& path) {
    if (!fs::LandsOnFixedFile(path, kUnpackedDrawing)) return std::nullopt;
    return "ファイル " + Named(path) +
           " は図面を開くたびに削除されるため、この名前では保存できません。";
}

std::optional<std::string> PackedRemovedAtOpeningRefusal(const std::string& archivePath) {
    const std::optional<std::string> drawing = UnpackedDrawingPath(archivePath);
    if (!drawing || !fs::LandsOnFixedFile(*drawing, kUnpackedDrawing)) return std::nullopt;
    return "圧縮ファイル " + archivePath + " は解凍すると " + Named(*drawing) +
           " になり、図面を開くたびに削除されるため、この名前では保存できません。";
}
