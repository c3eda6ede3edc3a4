// The parts of the main dialog that do not need a window: deriving the work-file name, the
// manual-start initialisation from the settings and "cmpname.txt", and saving the histories.
#pragma once

#include <string>

#include "nettools/core/dialogstate.h"
#include "platform/profile/profile.h"

namespace nettools {

// Folder + name + (".CSV" with the CSV option, else `extension`); empty when the path has no
// file name part (a folder path).
std::string DeriveWorkName(const std::string& path, bool csvMode, const std::string& extension);

// The output name proposed from "cmpname.txt" in the program folder: the text with everything
// from its last "." on replaced by `extension` (a name without "." gets it appended); empty
// when the file is missing or empty. The text is CP932; the result a UTF-8 path.
std::string ProposedOutputName(const std::string& extension = ".net");

// Fills the dialog's state at a manual start: input history from "Recent File List", the
// output proposed with `outputExtension`, the options ("CSVMODE" from the settings; "UsePWRSYM"
// too with `pwrSymFromSettings`, else always ticked). With `outputFromHistory` the output combo
// shows the history of "Recent File List2" instead, each name with its extension replaced by
// `outputExtension`.
void InitManualStart(CNetToolDlgState& state, const platform::Profile& settings,
                     const std::string& workExtension, const std::string& outputExtension = ".net",
                     bool pwrSymFromSettings = false, bool outputFromHistory = false);

// Writes the list entries of both combos as "File0" to "File3" of "Recent File List" (input)
// and "Recent File List2" (output); missing entries as empty strings.
void SaveHistories(const CNetToolDlgState& state, platform::Profile& settings);

}  // namespace nettools
