// Qt's print dialog, kept from waiting on the file it prints into.
//
// Before it accepts "Print to File (PDF)", Qt's dialog opens the file named in its output field
// to see whether it can be written, and an open of a FIFO waits until somebody reads it: the
// program would hang with its dialog. `RefuseWhatCannotBePrintedInto` puts the suite's own check
// in front of Qt's: a name that is no regular file after its links (a FIFO, a device, a socket, a
// folder) or a chain of links without end is refused with the suite's message naming it (and
// where its links lead), and the dialog stays open for another name; every other name goes on to
// Qt's check and its questions as before. A name that is a symbolic link keeps its link: Qt's
// check, which removes a name it found missing after opening it, is given the file the link
// leads to, and the printer the name itself, so that the PDF is written where the link leads.
#pragma once

class QPrintDialog;
class QPrintPreviewDialog;

namespace platform::ui {

// Call once on a dialog before it is shown.
void RefuseWhatCannotBePrintedInto(QPrintDialog& dialog);
// The same for the print dialog that the preview's print button opens, whenever it opens.
void RefuseWhatCannotBePrintedInto(QPrintPreviewDialog& preview);

}  // namespace platform::ui
