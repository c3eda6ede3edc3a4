// `COutputGuard`: where a net, check or parts-list job may put what it writes. A script passes a
// name on the command line (it becomes the output combo's text) and the job writes to it as
// written; the guard makes sure that nothing the job was given is written over:
//
//   - a drawing named as the output (".drw" or ".cmp" in any letter case) is the drawing whose
//     output is meant: its extension is replaced by the job's output extension, as the name
//     proposed from "cmpname.txt" is made ("DRW/sample.drw" -> "DRW/sample.net", a parts list
//     "DRW/sample.part");
//   - any other name that would land on a library (".LB3" or ".LIB" in any letter case, or a
//     file listed under [Library] of "Tebrix_Drafter.INI") or on a file the job reads or hands
//     over ("tmp.drw", "tmp.pto99", "temp.lst", "cmpname.txt", "netoption.txt", "buhind.tmp",
//     the settings files "Tebrix_PartNet.INI" and "Tebrix_Drafter.INI") is refused: the job
//     says so, naming the file, and stops before its work (exit code 1).
//
// Every file a job writes under the output's name is checked (the output, its companions and
// its work files). A name lands on a file when both name the same file: the same folder (after
// ".", ".." and links of the folders are followed) and the same file name in any letter case,
// as the programs find their files; or the same file on the disk (a hard or symbolic link to
// it). A name that is a symbolic link is written where the link leads (platform/fs/wholefile.h),
// so the file it leads to counts too, also one not there yet ("abc.net" -> "x.LB3" is
// refused), and a link that leads onto a drawing is refused as well. A name the suite cannot
// carry is refused too: one that is not UTF-8, that holds a line break, or that Shift-JIS cannot
// write (the name goes into the one-line hand-over "buhind.tmp").
//
// The files a job writes under fixed names of its own (the report "work/list.txt", the hand-over
// "buhind.tmp", the netlist "OUT/abc.net" of the programs that run at once) are held to the same
// rule where a link carries them: a link that leads onto a library, a drawing, a file the job
// reads or where another program's fixed file lies (the parts list "OUT/abc.partpart" onto the
// netlist "OUT/abc.net") stops the job as a file that cannot be written, naming where it leads
// (nobody gave such a name, so there is no name to refuse). And every file of a job must be one
// that can be replaced: a file that is no regular file (a folder, a device, a FIFO, a socket), also
// where a link leads, or a chain of links without end, stops the job as a file that cannot be
// written.
//
// Two files of one job are never one file: where the links of their names lead is the same name
// in the same folder (the folder judged by its device and inode, so that a folder link or a
// second mount of it counts too; where the folder is not there, the same path with the folders'
// links followed). The later write would take the place of the earlier, as a companion
// "OUT/abc.nxt" linked where the netlist "OUT/abc.net" is linked would leave the companion alone:
// the job says so, naming both, and stops (a name given is refused, exit code 1; the fixed names
// of a program that runs at once are files that cannot be written, 2), also where the link is one
// a fixed name may not take anyway: naming the two says more. Two names that are hard links of
// one file are two files here: each write replaces its own name (wholefile.h).
//
// And every file a job writes can be put in place as the user who runs it (the folder where it
// lands takes a new file and a rename over the one there: platform::fs::CanPutInPlace), so that
// no job writes some of its files and then fails at the next: an output whose folder cannot take
// it or is not there is named with the open-failure message (104, as when it cannot be made), a
// file of the job's own ("buhind.tmp", the report) with the write-failure message (105); the
// report's folder "work", which the job makes, may be missing where it can be made. The job
// then ends as on a file that cannot be written (exit code 2).
//
// `Admit` asks all of this before the job writes or removes anything: the job either finds every
// file it will write admitted, or stops with the message naming the first that is not.
// Paths are file-system paths (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nettools {

class CNetToolHost;

// Who named a job's output set.
enum class EOutputName {
    Given,  // the command line, the dialog or the hand-over: a name the guard may refuse
    // The fixed "OUT/abc.*" of a program that runs at once: nobody gave it, so its files are held
    // to the rule of the job's own files, and a link of one that leads where it may not go is a
    // file that cannot be written, not a refused name.
    Fixed,
};

// Whether a job may go on to write its files.
enum class EAdmission {
    Admitted,
    Refused,     // a given name lands on what the job reads, is two files at once, or cannot
                 // be carried (exit code 1)
    Unwritable,  // a file cannot be written there: no regular file, a loop, a refused link, one
                 // file for two, no place for it (2)
};

class COutputGuard {
public:
    // The files a job of this program folder reads or hands over; `settingsPath` is the
    // program's "Tebrix_PartNet.INI" (CNetToolHost::SettingsPath).
    explicit COutputGuard(const std::string& settingsPath);

    // `name` with its extension replaced by `extension` when it names a drawing; else `name`.
    static std::string OutputNameFor(const std::string& name, std::string_view extension);

    // The first of `paths` that lands on a library or on a file the job reads, or that is a link
    // onto a drawing; none when every one may be written.
    std::optional<std::string> Collision(const std::vector<std::string>& paths) const;
    // Whether the files of a job may be written: `outputs` under the output's name (the output,
    // its companions, its work files; `name` says who named it), `own` under fixed names of its
    // own. When not, the message naming the first file that may not has been shown.
    [[nodiscard]] EAdmission Admit(const std::vector<std::string>& outputs,
                                   const std::vector<std::string>& own, CNetToolHost& host,
                                   EOutputName name = EOutputName::Given) const;

    // Why the suite cannot carry `name` as an output's name (see above); none when it can.
    static std::optional<std::string> UncarriableName(const std::string& name);
    // The message naming the first two of `files` that are one file (see above); none when
    // each is a file of its own.
    static std::optional<std::string> OneFileOf(const std::vector<std::string>& files);
    // Why the file `path` cannot be put in place as the user who runs the job (see above): 104
    // naming an output (`output`), 105 naming a file of the job's own; none when it can.
    static std::optional<std::string> PlaceFailure(const std::string& path, bool output);

private:
    // The message refusing an own file whose link leads onto a protected file; none when it
    // may be written.
    std::optional<std::string> OwnFileRefusal(const std::string& path) const;

    std::vector<std::string> m_protected;
};

}  // namespace nettools
