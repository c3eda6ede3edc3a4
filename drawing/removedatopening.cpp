#include "drawing/removedatopening.h"

#include "drawing/unpackedname.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/wholefile.h"

namespace fs = platform::fs;

namespace {

constexpr char kHandedOver[] =
    "他のプログラムに引き渡す図面として引き渡すたびに置き換えられるため、この名前では保存でき"
    "ません。";
constexpr char kRemovedAtOpening[] = "図面を開くたびに削除されるため、この名前では保存できません。";

// The name and where its links lead, as the messages name them.
std::string Named(const std::string& path) {
    return path + fs::LinkTargetPart(path, fs::WhereWriteLands(path));
}

// Why a drawing written as `path` would not be kept: the hand-over is judged first, for a place
// that is both is the hand-over, which an opening keeps. None when neither lies there.
std::optional<std::string> WhyNotKept(const std::string& path) {
    if (fs::LandsOnFixedFile(path, kHandOverDrawing)) return kHandedOver;
    if (fs::LandsOnFixedFile(path, kUnpackedDrawing)) return kRemovedAtOpening;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RemovedAtOpeningRefusal(const std::string& path) {
    const std::optional<std::string> why = WhyNotKept(path);
    if (!why) return std::nullopt;
    return "ファイル " + Named(path) + " は" + *why;
}

std::optional<std::string> PackedRemovedAtOpeningRefusal(const std::string& archivePath) {
    const std::optional<std::string> drawing = UnpackedDrawingPath(archivePath);
    if (!drawing) return std::nullopt;
    const std::optional<std::string> why = WhyNotKept(*drawing);
    if (!why) return std::nullopt;
    return "圧縮ファイル " + archivePath + " は解凍すると " + Named(*drawing) + " になり、" + *why;
}
