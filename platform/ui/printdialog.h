// Qt's print dialog, asking about the very file it prints into.
//
// With "Print to File (PDF)" the dialog writes a relative name of its file field into the home
// folder (the folder of the name it proposes), while its own check of the field opened the name
// in the current folder: it asked about, or refused, another file than the one written, and
// opened whatever was there, so that a FIFO held the program until somebody read it.
// `CheckTheFilePrintedInto` puts one check of the suite's in place of that part of Qt's check.
// The field's name is taken once as the file printed into (a relative name in the home folder),
// and everything concerns that file:
//   - a name that is no regular file after its links (a FIFO, a device, a socket, a folder) or a
//     chain of links without end is refused with the suite's message naming it (and where its
//     links lead); so is a name where the PDF cannot be put in place (it is written beside the
//     file and renamed into place): a folder that is not there or takes no new file (no write or
//     search permission, immutable or append-only, a read-only file system), a file there that a
//     rename may not replace (immutable or append-only, another user's in a sticky folder), and a
//     file there that cannot be written; the dialog stays open for another name, and none of
//     these is asked whether it may be replaced;
//   - a file that is there is asked about ("ファイル <path> は既に存在します。上書きしますか？",
//     No by default); No keeps the dialog open;
//   - the printer gets that file's name: a name that is a symbolic link is written where the
//     link leads, and the link stays.
// Nothing is opened, made or removed to find this out. Qt's checks of its other fields still
// run, and the dialog is Qt's as before.
#pragma once

#include <QString>
#include <string>

class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

namespace platform::ui {

// Call once on a dialog before it is shown.
void CheckTheFilePrintedInto(QPrintDialog& dialog);
// The same for the print dialog that the preview's print button opens, whenever it opens.
void CheckTheFilePrintedInto(QPrintPreviewDialog& preview);

// The file the dialog prints into for the name in its file field: the name itself, or, for a
// relative name, the name in the home folder.
QString FilePrintedInto(const QString& field);

// The judgement of the file a print dialog prints into, `file` a whole path: the refusals above
// (no regular file after its links, a chain of links without end, a place where the PDF cannot be
// put), said in a box before false, then, for a file that is there, the question
// "ファイル <path>（リンク先 <target>） は既に存在します。上書きしますか？" (No by default): true
// when the dialog may print into it. Nothing is opened, made or removed. The shown dialog asks it
// through the check above; an answered print dialog (dialoganswers.h) asks it of the file its
// answer names, so that its boxes take their answers from the next lines.
bool MayPrintInto(const std::string& file, QWidget* parent = nullptr);

}  // namespace platform::ui
