/*
 * Fills and saves the dialog's state without a window. InitManualStart reads the input history,
 * the options and the output proposal or history, then derives the work name from the output text;
 * SaveHistories writes both combos back. Entries are held as UTF-8 and converted at the settings
 * boundary, keeping the raw value when a conversion fails.
 */
#include "nettools/ui/dialoginit.h"

#include "nettools/core/mentorjob.h"
#include "nettools/core/netsettings.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"

namespace nettools {

namespace fs = platform::fs;

std::string DeriveWorkName(const std::string& path, bool csvMode, const std::string& extension) {
    const fs::PathParts parts = fs::SplitPath(path);
    // Example: "OUT/abc.net" gives "OUT/abc.f" with ".f", or "OUT/abc.CSV" with the CSV option;
    // "OUT/" has no name and gives an empty result.
    if (parts.name.empty()) return {};
    return parts.folder + parts.name + (csvMode ? ".CSV" : extension);
}

std::string ProposedOutputName(const std::string& extension) {
    // The whole file, however long: the name is a path, not a fixed field.
    std::string text = fs::ReadFile(fs::InProgramFolder(kHandOverName), 1u << 16).value_or("");
    if (text.empty()) return {};
    const std::size_t dot = text.rfind('.');
    // Example: "abc.drw\r\n" is cut at the dot, dropping the line end too, and becomes "abc.net";
    // "abc\r\n" has its line end stripped below and becomes "abc.net".
    if (dot != std::string::npos) {
        text.erase(dot);  // a line end after the extension goes with it
    } else {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    }
    text += extension;
    // A text that cannot be converted gives an empty result, the same as no proposal.
    return fs::FromFilePath(text).value_or(std::string());
}

namespace {

// The entries of a history section, up to the first empty key.
std::vector<std::string> History(const platform::Profile& settings,
                                 const platform::CSettingList& history) {
    std::vector<std::string> entries;
    for (int i = 0; i < history.count; ++i) {
        const std::string value = settings.Get(history, i);
        // Entries after the first empty key are not read, even if they have values.
        if (value.empty()) break;
        // A value that cannot be converted is kept as it is stored.
        entries.push_back(fs::FromFilePath(value).value_or(value));
    }
    return entries;
}

}  // namespace

void InitManualStart(CNetToolDlgState& state, const platform::Profile& settings,
                     const std::string& workExtension, const std::string& outputExtension,
                     bool pwrSymFromSettings, bool outputFromHistory) {
    state.input.entries = History(settings, netsettings::kInputHistory);
    auto setText = [&state](CComboState& combo) {
        // A name from the command line wins over the history's first entry, for both combos.
        if (!state.commandLineFile.empty()) {
            combo.text = state.commandLineFile;
        } else if (!combo.entries.empty()) {
            combo.text = combo.entries.front();
        }
    };
    setText(state.input);
    // Without `pwrSymFromSettings` the option is always on, whatever the settings say.
    state.usePwrSym = !pwrSymFromSettings || settings.Get(netsettings::kUsePwrSym) != 0;
    state.csvMode = settings.Get(netsettings::kCsvMode) != 0;
    state.twoLayer = true;
    state.workName = DeriveWorkName(state.input.text, state.csvMode, workExtension);

    state.output.entries.clear();
    if (outputFromHistory) {
        for (const std::string& entry : History(settings, netsettings::kOutputHistory)) {
            // Example: a stored "OUT/abc.drw" is shown as "OUT/abc.net" with ".net".
            state.output.entries.push_back(ReplaceExtension(entry, outputExtension));
        }
    } else if (const std::string proposed = ProposedOutputName(outputExtension);
               !proposed.empty()) {
        state.output.entries.push_back(proposed);
    }
    setText(state.output);
    // The work name follows the output combo's text; an empty output text gives an empty work
    // name.
    state.workName = DeriveWorkName(state.output.text, state.csvMode, workExtension);
}

void SaveHistories(const CNetToolDlgState& state, platform::Profile& settings) {
    auto save = [&settings](const CComboState& combo, const platform::CSettingList& history) {
        // Exactly `history.count` slots are written, empty ones past the list's end, so a shorter
        // list clears older stored entries.
        for (std::size_t i = 0; i < static_cast<std::size_t>(history.count); ++i) {
            std::string value;
            if (i < combo.entries.size()) {
                // An entry that cannot be converted to a file path is stored as it stands.
                value = fs::ToFilePath(combo.entries[i]).value_or(combo.entries[i]);
            }
            // A history, not a choice: a failed write keeps the old entry, and the program ends.
            (void)settings.Set(history, static_cast<int>(i), value);
        }
    };
    save(state.input, netsettings::kInputHistory);
    save(state.output, netsettings::kOutputHistory);
}

}  // namespace nettools
