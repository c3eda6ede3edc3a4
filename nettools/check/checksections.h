// The drawing check's own sections of the report "work/list.txt", written by the first tracing
// call before the data-error list (checknet.h). Each section's heading is written before its
// first entry; a section without entries leaves nothing. Positions are printed as in the rest of
// the report: "[XY座標] x y'" with y' the y on its page, and "[ページ] p". Two points meet when
// both coordinates are equal; the page of a wire is the page of its first end.
//
// Free pins (from the joined, undivided wires), every entry sets the finding flag:
//
//   <empty line>
//   【***空きピン一覧***】
//   <empty line>
//     [部品名] 74HC00 [参照名] U1 [ピン番] 3 [ピン名] Y [XY座標] 120 40 [ページ] 1
//
// Wires that run through a part pin (from the joined, undivided wires); notes only, they set no
// flag, since the net builder connects such a pin to the wire:
//
//   <empty line>
//   【*** 部品ﾋﾟﾝを通過する配線があります。この部品ﾋﾟﾝについてはネットが出力されます。***】
//    -不都合な場合は、通過しないように回路図を修正してください。
//   <empty line>
//    [XY座標] 150 50 [ページ] 1
//
// Antenna wire ends (from the divided wires), every entry sets the finding flag:
//
//   <empty line>
//   <empty line>
//   【***アンテナ線一覧***】
//   <empty line>
//     [XY座標] 300 50 [ページ] 1
//
// The pin lists take the parts, power parts, tags, junctions and entries from `asDrawn`, the
// drawing as read.
#pragma once

#include "nettools/check/pinnumberchanges.h"
#include "nettools/core/checkreport.h"
#include "platform/fs/textfilewriter.h"

namespace nettools {

// Every pin node that nothing meets: no wire of its page ending at it or running over it (ends
// included), no power-part pin, no tag end and no other part pin at its place. One line for
// each part pin at the place of a free pin node, parts in list order. The pin number is the
// library's number text for the part's block without its mark (or "ﾋﾟﾝ番なし"), changed by
// `changes`; the pin name is masked to 7 bits a byte (or "ﾋﾟﾝ名なし").
void WriteFreePins(const CObList<CQarnWire>& wires, const CObList<PinNode>& pinNodes,
                   const CQarnData& asDrawn, CPinNumberChanges& changes,
                   platform::fs::CTextFileWriter& out, CCheckFlags& flags);

// For every wire in list order: the pin nodes of its page that lie strictly inside its span,
// then the power-part pins of its page that do, each in list order. A wire whose ends differ in
// y is taken along the column of its first end; a wire whose ends share their y along that row.
void WriteWiresThroughPins(const CObList<CQarnWire>& wires, const CObList<PinNode>& pinNodes,
                           const CQarnData& asDrawn, platform::fs::CTextFileWriter& out);

// For every wire in list order, its first end and then its second: an end that meets no pin
// node, no end of another wire, no junction, no tag end, no power-part pin and no end of a bus
// entry. Labels and buses do not connect here. Both ends are tested alike.
void WriteAntennaEnds(const CObList<CQarnWire>& wires, const CObList<PinNode>& pinNodes,
                      const CQarnData& asDrawn, platform::fs::CTextFileWriter& out,
                      CCheckFlags& flags);

}  // namespace nettools
