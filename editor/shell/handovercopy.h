// The hand-over of a drawing to another program of the suite, in the program folder:
//   "tmp.drw"      the drawing in the form its reader takes (ECopyForm::HandOver for the parts
//                  list, ECopyForm::HandOverPages, one section per page, for the net programs and
//                  the check);
//   "tmp.pto99"    the drawing's pin-number table, which the net programs and the check read
//                  beside "tmp.drw"; absent when the drawing has none;
//   "cmpname.txt"  the name the programs name their output after (exact CP932 bytes, no line
//                  end), for the hand-overs that give one.
//
// These files belong to the hand-over until its reader has used them or the next hand-over
// replaces them: the editor writes them nowhere else (a save, a backup or the opening of another
// drawing leaves them alone), so a net program always reads a drawing with its own pin table.
//
// They go in place together. Each is first written whole beside its name; only when all of them
// are complete on the disk does the old "tmp.drw" go, then the pin table and the name are put in
// place, and "tmp.drw" comes last. Each is written, and the earlier pin table removed, where the
// name's link leads (the link stays), never onto a drawing, a library or another of the suite's
// files: such a link refuses the hand-over before anything changes (platform/fs/wholefile.h). A
// failure before the old "tmp.drw" goes (a full disk, a file that cannot be made) leaves every file
// as it was. A stop at any moment leaves one of three states: the old hand-over whole; no "tmp.drw"
// (every reader then refuses, having no drawing, whatever the companions hold); or the new
// hand-over whole. A "tmp.drw" beside another drawing's pin table or name is never left.
//
// `compress` and `uncompress` take the archive's path in "cmpname.txt" while the editor waits
// for them: the name is only lent to them (CLentHandOverName) and put back when they end.
#pragma once

#include <optional>
#include <string>

#include "drawing/qarndoc.h"

// A file of a hand-over that could not be written or put in place, and why: errno of the step
// that failed (0 where the drawing could not be made into bytes), for the reason its message
// gives (platform::fs::WriteFailureMessage with the error).
struct CHandOverFailure {
    std::string path;
    int error = 0;
};

// Writes the hand-over of `doc` in the form `form`, with `name` (CP932 bytes) as "cmpname.txt"
// when given (without it "cmpname.txt" stays as it is). Nothing of the document changes (see
// CQarnDoc::WriteCopy). nullopt when the hand-over is in place; otherwise the file that could
// not be written or put in place, and nothing was handed over (see above for what stays).
[[nodiscard]] std::optional<CHandOverFailure> WriteHandOver(CQarnDoc& doc, CQarnDoc::ECopyForm form,
                                                            const std::optional<std::string>& name);
// The message of a failed hand-over: the file and, where it lies not in the file, the reason.
std::string HandOverFailureMessage(const CHandOverFailure& failure);

// A file of the program folder lent to a program that the editor waits for and that may use it
// or write it: taken when made, before the editor writes it, and put back as it was (removed,
// when there was none) once that program has ended. Where its name's links lead (the file a write
// of it replaces, platform/fs/wholefile.h), the earlier file is held by a second name beside it
// (HoldByLink), so that the editor's write puts a new file in place and leaves that one as it
// is; the put-back renames it back: the same file, its inode, bytes, permission bits and times,
// through the link, which stays. Where it cannot be held so (a file system without hard links),
// its bytes are taken instead, and the put-back is a whole-file write of them, flushed to the
// disk, with its permission bits. A file that was there but could be neither held nor read
// cannot be put back, and is left as the program left it. A held file whose put-back fails (its
// folder made read-only meanwhile) stays held, and the failure's message says where.
class CLentFile {
public:
    explicit CLentFile(std::string path);
    // Lets go of the earlier file where it was not put back.
    ~CLentFile();
    CLentFile(const CLentFile&) = delete;
    CLentFile& operator=(const CLentFile&) = delete;
    // A file there that the editor may write but whose bytes this user cannot read (its
    // permission bits; where it could not be held, also a file too large for any drawing): the
    // new file would take its bits, which the packer could not read either, and where it is not
    // held, it could not be put back.
    bool Unreadable() const;
    // False when the file could not be put back (or, where there was none, the new one removed).
    [[nodiscard]] bool PutBack();
    // What a failed PutBack says: "ファイル <path> に書き込めません。", with the reason where it
    // lies not in the file (a full disk) and, where the earlier file stays held,
    // "元のファイルは <held> に残してあります。"; or "ファイル <path> を削除できません。" where
    // there was none.
    std::string PutBackFailure() const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_existed;
    std::string m_target;                // where the name's links led when it was lent
    std::optional<std::string> m_held;   // the earlier file, held beside m_target
    std::optional<std::string> m_bytes;  // its bytes, where it could not be held
    bool m_readable = false;             // this user may read it
    int m_error = 0;                     // errno of the last PutBack that failed
    bool m_putBackFailed = false;        // a PutBack of the held file failed: it stays held
};

// "cmpname.txt" lent to a program that takes another path there and that the editor waits for
// (`compress`, `uncompress`), so that the name of the last hand-over stays with its "tmp.drw".
class CLentHandOverName : public CLentFile {
public:
    CLentHandOverName();
};
