// What packing a drawing into a compressed drawing (".cmp") needs before anything changes, judged
// in one place for `compress`, which packs, and for the editor's "圧縮・保存", which asks it before
// it writes the drawing to pack ("POST/tmp.drw"), so that a packing the packer would refuse
// changes no file at all:
//   - the work copy "SSS.ZIP" of the program folder and the ".cmp" chosen may be written and put
//     in place where their links lead (platform::fs::PlaceRefusal: not onto what the suite keeps
//     nor onto a file that is no regular one, in a folder that takes a new file, over a file a
//     rename may replace, as the user who runs it);
//   - the job can make its folder below the temporary folder (platform/fs/scratchfolder.h), where
//     the archiver works: `TMPDIR` (else /tmp) is a folder that takes one.
// The messages are UTF-8 and name the file or folder.
#pragma once

#include <optional>
#include <string>

#include "platform/fs/scratchfolder.h"

// The name of an archive job's folder below the temporary folder:
// "<TMPDIR>/tebrix-archive-<process id>-XXXXXX".
inline constexpr char kArchiveJobFolderPrefix[] = "tebrix-archive";

// A new folder of an archive job (`compress`, `uncompress`). nullopt with `message` set
// ("フォルダ <TMPDIR>/tebrix-archive-XXXXXX を作れません。") when none can be made.
std::optional<platform::fs::CScratchFolder> MakeArchiveJobFolder(std::string& message);

// "" when packing into the ".cmp" `target` may go on, else the message that says why not (the
// first need not met, in the order above). The job's folder is made to find that it can be: with
// `folder` it is handed to the caller, the packer, which works in it; without, it is removed at
// once (the editor only asks).
std::string PackingRefusal(const std::string& target,
                           std::optional<platform::fs::CScratchFolder>* folder = nullptr);
