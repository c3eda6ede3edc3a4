// Files: whole reads, exact writes, Windows text mode, exclusive create, atomic replace,
// wildcard delete, folders. Paths are UTF-8 file-system paths.
//
// A file that is written whole (WriteFile, ReplaceFile, WriteTextFile, CopyFile) is written
// whole or not at all: through a temporary file beside it and one rename (platform/fs/
// wholefile.h). Every change these functions make to the disk passes the test seam of
// platform/fs/diskfaults.h.
//
// Every write and every removal of a named file goes where the name's symbolic links lead, and
// only there: a write of a name of the suite's own (EWriteName::Own, the default) is refused
// where its link leads onto a library, a drawing or another of the suite's files, any write
// where the file there is no regular one (wholefile.h), and a removal is refused where such a
// write would be. A sweep of names found by a pattern (RemoveMatching) is the exception: it
// removes the names themselves and never follows a link.
//
// A write, a copy or a create that fails leaves errno saying why (the first step that failed: a
// full disk is ENOSPC), for the reason a message gives (WriteFailureMessage with the error,
// wholefile.h); it is read before any other call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/wholefile.h"

namespace platform::fs {

// The whole file, or nullopt when it cannot be read or is not a regular file (a folder, a FIFO
// or a device is refused at once, never waited on). `limit` bounds what is taken: a larger
// file gives nullopt rather than an unbounded allocation.
std::optional<std::string> ReadFile(const std::string& path, std::size_t limit = 256u << 20);

// Writes exactly these bytes (no line end added), replacing the file whole or not at all.
// False on any failure; the old file, if any, is then untouched.
[[nodiscard]] bool WriteFile(const std::string& path, std::string_view bytes,
                             EWriteName name = EWriteName::Own);
// Appends bytes to the file (a file of the suite's own), creating it when missing. A failure may
// leave part of the bytes.
[[nodiscard]] bool AppendFile(const std::string& path, std::string_view bytes);
// Writes the bytes over the start of the file (a file of the suite's own), creating it when
// missing; what a longer file holds after them stays.
[[nodiscard]] bool OverwriteStart(const std::string& path, std::string_view bytes);

// Saving never loses the old file: as WriteFile, and the bytes are flushed to the disk before
// the rename. For documents and backups. On failure the old file is untouched.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view bytes,
                               EWriteName name = EWriteName::Own);

// Text mode as on Windows: "\n" is written as CR LF.
std::string ToCrLf(std::string_view text);
[[nodiscard]] bool WriteTextFile(const std::string& path, std::string_view text,
                                 EWriteName name = EWriteName::Own);
// Lines of a text file: accepts CR LF, LF, and a last line without line end. The line ends
// are not part of the lines. nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);
// The same split applied to bytes already read.
std::vector<std::string> SplitLines(std::string_view bytes);

// Creates the file only if it does not exist yet.
enum class CreateResult { Created, AlreadyThere, Failed };
[[nodiscard]] CreateResult CreateExclusive(const std::string& path);

// Removes the file a write of `path` under `name` would replace: the name itself, or the file
// its links lead to (the links stay). False when there is none, or when such a write would be
// refused (nothing is removed then).
bool RemoveFile(const std::string& path, EWriteName name = EWriteName::Own);
// Copies the file's bytes to `to` as ReplaceFile writes them: a stop during the copy leaves
// `to` as it was.
[[nodiscard]] bool CopyFile(const std::string& from, const std::string& to,
                            EWriteName name = EWriteName::Own);
// Removes the name `path` itself, whatever it names but a folder: a symbolic link as a link
// (never the file it leads to), a FIFO, a socket, a device node's name, a file. False when there
// is none, when it is a folder, or when it cannot be removed.
bool RemoveName(const std::string& path);
// A sweep of stray files: removes the names in `folder` that match `pattern` ("*.tmpf", "?" and
// "*" wildcards, without regard to letter case) as RemoveName does, so that a link found so is
// removed as a link and what it leads to is never touched; folders stay. Returns how many were
// removed; the names that match and could not be removed go to `failed` when it is given.
int RemoveMatching(const std::string& folder, std::string_view pattern,
                   std::vector<std::string>* failed = nullptr);
// Whether the file system of `folder` has room for `bytes` more bytes of this user now: they are
// reserved in a file there without a name (fallocate), which goes again when it is closed. False
// with errno when they are not there (ENOSPC, EDQUOT) or no file can be made there; true where
// the file system does not reserve room, which cannot tell. For a job that lets a program write
// into a folder of its own, so that a disk that would fill under that program is found before.
bool HasRoomFor(const std::string& folder, std::uint64_t bytes);
// Creates the folder and its missing parents. True when it exists afterwards.
bool MakeFolders(const std::string& path);
// Names (not paths) of the entries of a folder, sorted by byte value.
std::vector<std::string> ListFolder(const std::string& folder);
// Wildcard match without regard to letter case ("?" one character, "*" any run).
bool MatchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace platform::fs
