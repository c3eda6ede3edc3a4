// A file written whole or not at all. The bytes go to a temporary file beside the target
// (".tebrix-save-XXXXXX" in the target's folder), which `Commit` renames over the target in one
// step: a reader, or a program stopped at any moment, sees the old file or the new one, never a
// part. A temporary that is never committed is removed.
//
// The file keeps what it was:
//   - a name that is a symbolic link (or a chain of them) writes the file the link finally
//     names, and the link stays; the temporary goes beside that file, so the rename stays one
//     step. A link to a file not there yet makes that file.
//   - a file that exists keeps its permission bits, its group where this user may set it, and
//     its owner where this user may set it (root). Where its group cannot be kept, the new
//     file's group gets no more than everybody else (the old group's bits become the others'),
//     so that no other group reads what the old one could not.
//   - a new file gets the mode the umask gives.
// A file with other hard links is replaced under the name written: its other names keep the
// earlier bytes, as they would after any rename (a write in place could leave a part).
//
// Only a regular file is replaced. A write whose file (after its links) is a folder, a device,
// a FIFO or a socket is refused before anything is written, and so is a chain of links that
// does not end. A name of the suite's own (EWriteName::Own: the hand-over files, the reports,
// the netlists under their fixed names, the backups, the settings) is written where its link
// leads too, onto any regular file but a library or a drawing (unless it bears the link's own
// name: the file kept elsewhere) and another of the suite's own files: one of another name, or
// the file where another of the suite's fixed files lies after its links, whatever its name
// ("DRW/tmp.drw" -> "../tmp.drw", the hand-over; "OUT/abc.partpart" -> "abc.net", another
// program's output: handoverfiles.h lists them all). A link that would carry it there is refused,
// and so is a folder link on its way that does ("DRW" -> "." makes "DRW/tmp.drw" the hand-over;
// the hand-over itself, reached through no link, is still written). Fixed files of one kind may
// share a file: the settings of the current folder and those of the program folder.
// `FindWriteTarget` says where a write lands and whether it may, so that a job can find every
// refusal before it writes or removes anything; the writer asks it again when it opens.
//
// While it is written, the temporary carries an advisory lock. A temporary without one was left
// by a program that stopped between its write and its rename; every new whole-file write
// removes such stale temporaries of its folder first (only names of exactly that pattern).
//
// A job that writes more files than it may hold descriptors, and puts them in place together
// only once all are written, sets each aside when it is written (`SetAside`): the temporary is
// renamed, while still locked, to ".tebrix-save-<system>-<process id>-XXXXXX" beside its first
// name and keeps no descriptor. Such a name is the job's until the process of its number has
// ended (platform/fs/jobnames.h: the number is judged only by a process of the same system,
// the kernel's boot and the process id namespace written in the name); then the sweep of a
// later write in its folder removes it, so that what a killed job set aside goes in time too.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform::fs {

// Whose name a write (or the removal of an earlier file) goes under, and so where a symbolic
// link may carry it.
enum class EWriteName {
    // A name a person gave: a drawing or a library saved under its name, a print or an export
    // named in a dialog or on the command line. Written where its links lead.
    Given,
    // A name of the suite's own: a hand-over file, a report, a netlist or parts file under its
    // fixed name or one made from a given name, a backup, a settings file. Written where its
    // links lead as well, onto any regular file but these, which are refused: a library (".LB3",
    // ".LIB") or a drawing (".drw", ".cmp") of another name than the link's own, one of the
    // suite's own files (kSuiteFileNames) of another name, and the file where another of them
    // or of the other fixed files (kFixedFileNames: the outputs of the programs that run at once,
    // the editor's side files) lies after its links, whatever it is called (of another kind:
    // kSettingsFileNames), reached through a link of the name or of a folder on its way.
    Own,
};

// Why a write cannot be done, found before anything is written.
enum class ETargetFault {
    None,
    Loop,        // the chain of links does not end within 40 links, or a link cannot be read
    NotRegular,  // the file there is a folder, a device, a FIFO or a socket
    Protected,   // an own name whose link leads onto a library, a drawing or a suite's file
};

struct CWriteTarget {
    std::string path;  // the file written: the name itself or where its links lead
    ETargetFault fault = ETargetFault::None;
};

// Where a write of `path` under `name` lands, and whether it may.
CWriteTarget FindWriteTarget(const std::string& path, EWriteName name);
// The message that names the refusal of a write of `path` (filemessages.h); none when it may be
// written.
std::optional<std::string> WriteRefusal(const std::string& path, EWriteName name);
// The message after a write of `path` under `name` failed: why it was refused (the file, where
// its links lead, why), or "ファイル <path> に書き込めません。".
std::string WriteFailureMessage(const std::string& path, EWriteName name = EWriteName::Own);
// The same after a write that failed with errno `error`, the reason in brackets after it where it
// lies not in the file (WithWriteErrorReason, filemessages.h): "ファイル <path> に書き込めません。
// (ディスクに空きがありません)".
std::string WriteFailureMessage(const std::string& path, EWriteName name, int error);
// Where a write of `path` lands, as a message names it after the name (LinkTargetPart): the file
// its links lead to; where only a folder link on its way carries it elsewhere, the name in the
// folder its folders lead to; else `path` itself (also for a chain of links without end).
std::string WhereWriteLands(const std::string& path);
// True when a write of `path` lands where the suite's fixed file `fixed` (a name in the program
// folder, "DRW/tmp.drw") lies, judged as the writer judges its fixed files: by the folder that
// holds each after all links (of the names and of the folders on their way) and the name in it.
// So the name itself, a link of another name leading onto it, and a name reached through a folder
// link all count; a name whose letters differ is another file.
bool LandsOnFixedFile(const std::string& path, std::string_view fixed);
// Whether a whole-file write can put its file in place at `target` (where the write lands, as
// FindWriteTarget gives it), found without opening or making anything: the folder takes a new
// file (it is there; this user may write and search in it; it is not immutable or append-only and
// not on a read-only file system), and a file there may be replaced by a rename (it is not
// immutable or append-only; in a folder with the sticky bit it is this user's, the folder is this
// user's, or the user is root). The file's own permission bits do not count: it is replaced, not
// written into. A removal of the file there needs the same of its folder and of it.
bool CanPutInPlace(const std::string& target);
// Why a whole-file write of `path` under `name` cannot be done, judged before anything is written
// or removed: WriteRefusal's reasons, else a place where the file cannot be put
// (CanPutInPlace where the write lands): "ファイル <path>（リンク先 <target>） に書き込めません。".
// None when it may be written. For jobs that write several files and must change none of them
// before each is known to go in place.
std::optional<std::string> PlaceRefusal(const std::string& path, EWriteName name);

// The folders (ending in "/") whose stale temporaries one job has removed already: a job that
// writes many files into one folder sweeps it once, not once for each file.
using CSweptFolders = std::set<std::string>;

class CWholeFileWrite {
public:
    // Creates the temporary beside the file `target` names, first removing the stale temporaries
    // of its folder unless `swept` holds that folder (which it then does); IsOpen() is false
    // when that fails or the target is refused (FindWriteTarget; Fault() says why).
    explicit CWholeFileWrite(const std::string& target, EWriteName name = EWriteName::Own,
                             CSweptFolders* swept = nullptr);
    // Removes the temporary unless it was committed.
    ~CWholeFileWrite();
    CWholeFileWrite(const CWholeFileWrite&) = delete;
    CWholeFileWrite& operator=(const CWholeFileWrite&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Why the target was refused; None when it was not (a temporary may still have failed).
    ETargetFault Fault() const { return m_fault; }
    // The file the bytes go to: the target, or the file its links name (WriteTarget).
    const std::string& Target() const { return m_target; }
    // True when the write replaces a regular file that is there (where the name's links lead),
    // whose permission bits, group and owner the new file has taken over; false for a new file.
    bool Replaces() const { return m_replaces; }
    // The error (errno) of the first step that failed: making the temporary, a write, the mode,
    // the times, the flush, setting it aside or the rename; 0 while none has. A failed Commit
    // also leaves it in errno.
    int Error() const { return m_error; }
    // Appends bytes to the temporary; false (and every later call false) on a failure.
    bool Write(std::string_view bytes);
    // Gives the new file these permission bits (of 0777) in place of those it took over or got
    // from the umask. False when the file is not open or the bits cannot be set.
    bool SetMode(mode_t mode);
    // Gives the new file these access and modification times, which the commit keeps: after the
    // last Write. False when the file is not open or the times cannot be set.
    bool SetTimes(const timespec& accessed, const timespec& modified);
    // Completes the temporary without putting it in place: with `sync` its bytes are flushed to
    // the disk, then it is closed (IsOpen() is false from here on). False when anything failed
    // so far; Commit then fails too. For files that go in place together: each is finished
    // before the first is committed, so that a commit has only its rename left to do.
    [[nodiscard]] bool Finish(bool sync);
    // Finishes the temporary as Finish does and sets it aside (see above): it holds no
    // descriptor from here on, and Commit renames it from its new name. Where the system's
    // process ids cannot be told (no /proc), it stays under its first name with its lock, as
    // after Finish. False when anything failed so far; Commit then fails too.
    [[nodiscard]] bool SetAside(bool sync);
    // Puts the written bytes in place under the target's name (finishing the temporary first
    // when Finish was not called; `sync` as there). False when anything failed: the target is
    // then as it was before.
    [[nodiscard]] bool Commit(bool sync);

private:
    void Open(const std::string& folder);
    void Failed();
    void NoteError();
    void Discard();

    std::string m_target;
    ETargetFault m_fault = ETargetFault::None;
    std::string m_temp;
    int m_fd = -1;
    int m_lockFd = -1;
    int m_error = 0;
    bool m_replaces = false;
    bool m_failed = false;
    bool m_finished = false;
};

// The file a whole-file write to `path` replaces: `path` itself, or, when it is a symbolic link,
// the file its chain of links finally names (a relative link read from the link's own folder);
// the path as the links spell it, not made canonical. nullopt when the chain does not end
// within 40 links or a link cannot be read.
std::optional<std::string> WriteTarget(const std::string& path);

// Removes the temporaries of whole-file writes that a stopped program left in `folder` (a
// folder path, with or without its closing "/"): those without their lock, and those set aside
// by a process of this system that has ended. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

// True when `name` (a file name, no folder) is one the writer gives a file of its own beside the
// file it writes: a temporary being written (".tebrix-save-XXXXXX") or one set aside
// (".tebrix-save-<system>-<process id>-XXXXXX"), of any process and any system, live or gone.
// No such file is a user's: a job that takes every file of a folder (packing) leaves them out.
bool IsWriterTemporary(std::string_view name);

// Holds the regular file `file` (the name itself; no link is followed) as it is, its inode, bytes
// and times, while another file is put in place under its name: a hard link beside it under the
// name of a temporary set aside by this process (see SetAside), which PutHeldBack renames back
// over that name and ReleaseHeld removes. A later write's sweep removes one left once this
// process has ended. The held name, or nullopt (errno set) where none can be given: a system
// whose process ids cannot be told, a file system without hard links, a file that is not there or
// no regular file.
std::optional<std::string> HoldByLink(const std::string& file);
// Puts the file held under `held` back under the name `file` it was held from, by one rename,
// replacing what is there now. False (errno set) when it cannot be: it stays held.
bool PutHeldBack(const std::string& held, const std::string& file);
// Removes the held name: the file held goes unless another name has it. Like the removal of a
// job's scratch folder, it passes no disk-fault plan: it only takes back what the job made.
void ReleaseHeld(const std::string& held);

namespace detail {
// Writes all bytes to `fd`, asking the fault plan for `path` first. False on a failure.
bool WriteAll(int fd, const std::string& path, std::string_view bytes);
// Opens `path` for writing with `flags` (O_CREAT is added), asking the fault plan first. Only a
// regular file is opened: anything else there (a FIFO, a device, a folder) gives -1 at once
// with errno EINVAL, never a wait for a reader.
int OpenForWrite(const std::string& path, int flags);
}  // namespace detail

}  // namespace platform::fs
