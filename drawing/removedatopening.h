// "DRW/tmp.drw" of the program folder, where unpacking may leave a drawing, is removed by every
// opening of a drawing (CQarnDoc's load). A drawing saved there is lost at the next opening, so
// the save dialogs refuse a name that lands there: judged by place, through every link (of the
// name, of the folders on its way, of "DRW/tmp.drw" itself), as the suite's writer judges its
// fixed files (platform::fs::LandsOnFixedFile). The refusals are UTF-8 messages naming the file
// and where its links lead.
#pragma once

#include <optional>
#include <string>

// A drawing saved as `path`: "ファイル <path>（リンク先 <where>） は図面を開くたびに削除される
// ため、この名前では保存できません。" when it lands where "DRW/tmp.drw" lies; none otherwise.
std::optional<std::string> RemovedAtOpeningRefusal(const std::string& path);

// A drawing packed as `archivePath`, whose drawing unpacking leaves under its name cut before the
// first "." (UnpackedDrawingPath): "圧縮ファイル <archive> は解凍すると <drawing>（リンク先
// <where>） になり、図面を開くたびに削除されるため、この名前では保存できません。" when that
// drawing lands where "DRW/tmp.drw" lies ("tmp.cmp"); none otherwise.
std::optional<std::string> PackedRemovedAtOpeningRefusal(const std::string& archivePath);
