// What packing a drawing into a compressed drawing (".cmp") needs before anything changes, judged
// in one place for `compress`, which packs, and for the editor's "圧縮・保存", which asks it with
// the bytes of the drawing it is about to write ("POST/tmp.drw") before it writes it, so that a
// packing the packer would refuse before it runs the archiver changes no file at all:
//   - the work copy "SSS.ZIP" of the program folder and the ".cmp" chosen may be written and put
//     in place where their links lead (platform::fs::PlaceRefusal: not onto what the suite keeps
//     nor onto a file that is no regular one, in a folder that takes a new file, over a file a
//     rename may replace, as the user who runs it);
//   - the job can make its folder below the temporary folder (platform/fs/scratchfolder.h), where
//     the archiver works: `TMPDIR` (else /tmp) is a folder that takes one;
//   - what "POST" holds can be packed (drawing/packingcontents.h): its folders can be listed, and
//     it holds no more than an archive may unpack to;
//   - that folder has room for what certainly must fit there: the copy of what "POST" holds, as
//     the file system stores it, and the least archive of it (its headers and names, nothing
//     assumed of how the data compresses). A packing that fits is never refused; one whose
//     archive then finds no room makes the archiver fail, and the packer says the same.
// The messages are UTF-8 and name the file or folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drawing/packingcontents.h"
#include "platform/fs/scratchfolder.h"

// The name of an archive job's folder below the temporary folder:
// "<TMPDIR>/tebrix-archive-<process id>-XXXXXX".
inline constexpr char kArchiveJobFolderPrefix[] = "tebrix-archive";

// What a packing that cannot be done begins with.
inline constexpr char kNotPackedMessage[] = "回路図を圧縮できませんでした。";

// A new folder of an archive job (`compress`, `uncompress`). nullopt with `message` set
// ("フォルダ <TMPDIR>/tebrix-archive-<process id>-XXXXXX を作れません。") when none can be made.
std::optional<platform::fs::CScratchFolder> MakeArchiveJobFolder(std::string& message);

// Where errno `error` says that the temporary folder is full (no room left, or the user's quota
// used up): that the job (`failed`) could not be done and why, naming the temporary folder
// (TMPDIR, else /tmp), where the user can make room or which he can set elsewhere:
// "<failed>(一時フォルダ <TMPDIR> のディスクに空きがありません)". None for any other error.
std::optional<std::string> TemporaryFolderFullMessage(const std::string& failed, int error);

// "" when packing into the ".cmp" `target` may go on, else the message that says why not (the
// first need not met, in the order above). With `drawingBytes`, "POST/tmp.drw" is judged as the
// drawing of that many bytes that the editor is about to write there. The job's folder is made to
// find that it can be: with `folder` it is handed to the caller, the packer, which works in it,
// and with `contents` what it packs; without, it is removed at once (the editor only asks).
std::string PackingRefusal(const std::string& target,
                           std::optional<std::uint64_t> drawingBytes = std::nullopt,
                           std::optional<platform::fs::CScratchFolder>* folder = nullptr,
                           CPackingContents* contents = nullptr);
