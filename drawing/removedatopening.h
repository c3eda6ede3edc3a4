// Two fixed drawings of the program folder take no drawing saved by a person, so the save dialogs
// refuse a name that lands on either, judged by place, through every link (of the name, of the
// folders on its way, of the fixed file itself), as the suite's writer judges its fixed files
// (platform::fs::LandsOnFixedFile), and say why:
//   - the hand-over "tmp.drw", the drawing handed over to the other programs, which every
//     hand-over replaces (and printing removes). It is judged first: with "DRW" a link to "."
//     (the drawings kept beside the programs) "DRW/tmp.drw" is the hand-over itself, which an
//     opening keeps;
//   - "DRW/tmp.drw", where unpacking may leave a drawing, which every opening of a drawing
//     (CQarnDoc's load) removes.
// The refusals are UTF-8 messages naming the file and where its links lead.
#pragma once

#include <optional>
#include <string>

// A drawing saved as `path`: "ファイル <path>（リンク先 <where>） は他のプログラムに引き渡す図面と
// して引き渡すたびに置き換えられるため、この名前では保存できません。" when it lands where the
// hand-over lies; "ファイル <path>（リンク先 <where>） は図面を開くたびに削除されるため、この名前
// では保存できません。" when it lands where "DRW/tmp.drw" lies; none otherwise.
std::optional<std::string> RemovedAtOpeningRefusal(const std::string& path);

// A drawing packed as `archivePath`, whose drawing unpacking leaves under its name cut before the
// first "." (UnpackedDrawingPath): "圧縮ファイル <archive> は解凍すると <drawing>（リンク先
// <where>） になり、" followed by the reason above ("他のプログラムに引き渡す図面として…" or
// "図面を開くたびに削除されるため、この名前では保存できません。") when that drawing lands where
// either lies ("tmp.cmp"); none otherwise.
std::optional<std::string> PackedRemovedAtOpeningRefusal(const std::string& archivePath);
