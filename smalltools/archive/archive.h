// `compress` and `uncompress`: compressed drawings (".cmp", a ZIP archive holding the files of
// the packing folder "POST" at its top level) made and opened with the archiver "7z".
//
// Both find their input in "cmpname.txt" of the program folder (the archive's full path) and work
// through the work copy "SSS.ZIP" there. "7z" never works in the program folder: each job makes a
// folder of its own below the temporary folder (platform/fs/scratchfolder.h, removed whole when the
// job ends; one left by a killed job goes when a later job makes its own, once its checks have
// passed), runs "7z" there with standard input, output and error on /dev/null and waits for it;
// "7z" never outlives the job (it is killed with it), and a stop signal the program holds ends "7z"
// and the job, which then takes its folder away. What goes into the program folder is written by
// the suite's writer, so a link of a fixed name ("SSS.ZIP", "POST/tmp.drw") stays a link and is
// written where it leads, or refused with its line where it leads onto what the suite keeps.
//
// Packing asks first what the editor asks before it hands the drawing over (drawing/
// packingcheck.h: "SSS.ZIP" and the ".cmp" of "cmpname.txt" may be written and put in place, as
// the user who runs it; the job's folder can be made; what "POST" holds can be packed, and the
// temporary folder has room for its copy and the least archive of it), copies what "POST" holds
// into the job's folder ("POST" there, files and folders with their permission bits and times;
// never a file of the suite's whole-file writer, of a job that runs or of one that was killed,
// and each folder read is swept of what a killed job left there), lets 7z make "SSS.ZIP" beside
// it, and only then writes those bytes beside the program folder's "SSS.ZIP" and beside the
// ".cmp", and puts both in place once both are written. Unpacking asks whether
// "SSS.ZIP" may be written, copies the ".cmp" into the job's folder and lets 7z unpack it into
// "POST" there; when 7z has done so, it asks for every file unpacked (written and put in place by
// a rename where its links lead), the folders they need (the nearest folder there takes a new
// one), the earlier "POST/tmp.drw" and "POST/POST/tmp.drw" that the archive does not replace (each
// may be removed) and the drawing of "DRW". Only then does it write "SSS.ZIP", every file unpacked
// (to the same place below the program folder's "POST", with the permission bits and time the
// archive holds, as 7z gave them) and the drawing of "POST" for "DRW" (from what 7z unpacked),
// each whole beside its name; once all are written it removes the earlier files and puts them in
// place. A write that fails (a disk that fills) leaves every earlier file as it was, and the
// folders made for the new ones go again. A file waiting to go in place holds no descriptor
// (platform/fs/wholefile.h, SetAside), so an archive of any number of entries unpacks under a
// low limit of open files.
//
// A write that fails for a reason that is not the file's (a full disk, a quota, too many open
// files) gives the reason in brackets after the line that names the file. One into the job's own
// folder that fails because the temporary folder is full says that the job could not be done
// and that the temporary folder, named, is full: "回路図を圧縮できませんでした。(一時フォルダ
// <TMPDIR> のディスクに空きがありません)". Packing says the same when the temporary folder has
// too little room for what certainly must fit there, before it copies anything, and when 7z fails
// in a job's folder that has no room left for the most the archive could take.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/unpackedname.h"

namespace smalltools {

// The archiver: "7z" in the program folder when it is there, else on the search path.
// Empty when there is none.
std::string FindArchiver();

// "a -tzip SSS.ZIP" and the files of "POST". The Windows archiver stores "POST\*.*" without
// the folder and takes "*.*" as every name; 7z on Linux keeps the folder of a plain "POST/*"
// and matches "*.*" only against names with a dot. A pattern that starts with "./" is stored
// relative to its own folder, and "*" is every name, so archives match those made on Windows.
std::vector<std::string> PackArguments();
// "x -tzip -oPOST SSS.ZIP -y": extract with folders into "POST", overwriting.
std::vector<std::string> UnpackArguments();

// The jobs. "" on success, else the message for the user; where a job stops before its writes
// (a refusal, no folder of its own, an archive it cannot read or unpack, 7z failing, a stop
// signal) the files are as they were. Every file they write is written whole or not at all.
// `PackDrawing` packs regular files (through their links) and folders of "POST"; anything else
// there (a FIFO, a device, a link that leads nowhere, a folder link back into what is being packed,
// a temporary of the suite's writer) is left out unopened, and more than an archive may unpack to
// is refused. `UnpackDrawing` refuses,
// before the archiver runs, an archive without a readable ZIP directory, one with an entry that
// would land outside "POST" (an absolute name, a
// ".." component, a symbolic link; the message names the entry) or whose directory lists more
// bytes than the drawing reader takes.
std::string PackDrawing();
std::string UnpackDrawing();

}  // namespace smalltools
