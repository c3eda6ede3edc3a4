// The library settings dialog's model: the list of part libraries the editor searches, in
// search order, as [Library] LIB0 ... LIB99 of the editor's settings hold it. The user moves
// entries, adds library files and removes entries; "更新" writes the list back and loads every
// library anew (rebuilding "allpattern.vec").
//
// Entries are the settings' own text (CP932 paths). A text library's name is the text between
// the last folder separator before ".LB3" (or, failing that, ".lb3") and that extension;
// other paths have no name. Names are compared without regard to letter case, as the file
// names they come from. Adding a library replaces every entry of the same name (also from
// another folder); a default library goes to the end of the list, any other to the top, so
// the user's own libraries are searched first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/shellhost.h"
#include "platform/fs/handoverfiles.h"
#include "platform/interaction/standardcommandids.h"

class CDocMessageSink;

namespace platform {
class Profile;
}

class CSetLibHost : public CMessageHost {
public:
    // The file dialog for new libraries (several at once); UTF-8 paths, empty for Cancel.
    virtual std::vector<std::string> ChooseLibraryFiles() = 0;
};

class CSetLib {
public:
    // Controls of the dialog.
    enum {
        IDOK = platform::interaction::IDOK,
        IDCANCEL = platform::interaction::IDCANCEL,
        IDC_LIBLIST = 1006,
        IDC_UP = 1007,
        IDC_DOWN = 1008,
        IDC_ADD = 1009,
        IDC_DELETE = 1010
    };
    // The list as read from the settings holds at most this many entries; adding stops at
    // kAddLimit.
    static constexpr int kReadLimit = kLibraryList.count;
    static constexpr int kAddLimit = 99;

    // A library that fails in the reload is reported to `libraryMessages` (the drawings').
    CSetLib(platform::Profile& profile, CSetLibHost& host, CDocMessageSink& libraryMessages)
        : m_profile(profile), m_host(host), m_libraryMessages(libraryMessages) {}

    // Reads the list, selects its last entry.
    void OnInitDialog();
    void OnSelchangeLibList(int index);
    void OnUp();
    void OnDown();
    void OnAdd();
    void OnDelete();
    // "更新": false while the list is empty (the dialog stays open). Either way the libraries
    // are loaded anew from the settings. A list the settings cannot take is reported, naming
    // the file (the keys after the failed one are not written).
    bool OnOK();

    const std::vector<std::string>& Entries() const { return m_entries; }
    // The selected entry, -1 for none.
    int Selection() const { return m_nSelection; }
    bool IsEnabled(int control) const;
    // The control that has the keyboard focus (a button disabled while it had it hands the
    // focus to "更新").
    int Focus() const { return m_nFocus; }
    void SetFocus(int control) { m_nFocus = control; }

    // The library name of a list entry or a chosen path; nullopt when it has none.
    static std::optional<std::string> LibraryName(std::string_view path);
    // True for the ten libraries delivered with the system, in any letter case (the delivered
    // files are spelled "Analog.lb3", "Pwrsym.LB3").
    static bool IsDefaultLibrary(std::string_view name);

private:
    void Enable(int control, bool enable);
    // The selection rule: "下へ" above the last entry, "上へ" below the first.
    void UpdateMoveButtons();
    void Select(int index);

    platform::Profile& m_profile;
    CSetLibHost& m_host;
    CDocMessageSink& m_libraryMessages;
    std::vector<std::string> m_entries;
    int m_nSelection = -1;
    bool m_bUp = true, m_bDown = true, m_bAdd = true, m_bDelete = true;
    int m_nFocus = IDC_LIBLIST;
};
