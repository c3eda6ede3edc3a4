/*
 * Keeps the library settings dialog's state: the entry list, the selection and the enabled flags
 * of the up, down, add and delete buttons. OnInitDialog fills the list from the profile. Each
 * later handler changes the list or the selection and then sets the button flags again, so the
 * flags follow the list. OnAdd converts the chosen paths, removes entries of the same library name
 * and places the new ones by whether they are default libraries. OnOK writes the list and reloads
 * the libraries.
 */
#include "editor/shell/setlib.h"

#include <algorithm>

#include "drawing/partlibtable.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"

namespace {

constexpr std::string_view kDefaultLibraries[] = {"ANALOG",  "CONSW",    "DIGITAL",  "DISCRETE",
                                                  "LOGIC74", "P-COM001", "P-COM002", "PWRSYM",
                                                  "TESTIC",  "USERLIB"};

// The last folder separator ("\" or "/") before `end`, stepping over the trail bytes of
// double-byte characters; npos when there is none.
std::size_t LastSeparatorBefore(std::string_view path, std::size_t end) {
    std::size_t found = std::string_view::npos;
    // The scan runs from the start because a CP932 trail byte can be 0x5C, the byte of "\".
    // Stepping over each lead-byte pair keeps such a byte from counting as a separator. A lead
    // byte at end-1 steps by one, so i never passes end.
    for (std::size_t i = 0; i < end;) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c == '\\' || c == '/') found = i;
        i += platform::text::IsLeadByte(c) && i + 1 < end ? 2 : 1;
    }
    return found;
}

}  // namespace

std::optional<std::string> CSetLib::LibraryName(std::string_view path) {
    // The first occurrence of the extension is used. For "C:\LIB\Analog.lb3", ".lb3" is found at
    // 13 and the separator at 6, so the name is the 6 bytes from 7: "Analog".
    std::size_t ext = path.find(".LB3");
    if (ext == std::string_view::npos) ext = path.find(".lb3");
    if (ext == std::string_view::npos) return std::nullopt;
    const std::size_t sep = LastSeparatorBefore(path, ext);
    // With no separator, the name starts at the beginning of the path.
    const std::size_t start = sep == std::string_view::npos ? 0 : sep + 1;
    return std::string(path.substr(start, ext - start));
}

bool CSetLib::IsDefaultLibrary(std::string_view name) {
    return std::any_of(std::begin(kDefaultLibraries), std::end(kDefaultLibraries),
                       [name](std::string_view d) { return platform::fs::EqualsNoCase(d, name); });
}

bool CSetLib::IsEnabled(int control) const {
    switch (control) {
        case IDC_UP:
            return m_bUp;
        case IDC_DOWN:
            return m_bDown;
        case IDC_ADD:
            return m_bAdd;
        case IDC_DELETE:
            return m_bDelete;
        default:
            return true;
    }
}

void CSetLib::Enable(int control, bool enable) {
    switch (control) {
        case IDC_UP:
            m_bUp = enable;
            break;
        case IDC_DOWN:
            m_bDown = enable;
            break;
        case IDC_ADD:
            m_bAdd = enable;
            break;
        case IDC_DELETE:
            m_bDelete = enable;
            break;
        default:
            return;
    }
    // A button that is disabled while it has the focus passes the focus to "更新".
    if (!enable && m_nFocus == control) m_nFocus = IDOK;
}

void CSetLib::UpdateMoveButtons() {
    const int last = static_cast<int>(m_entries.size()) - 1;
    // With 3 entries and selection 2, last is 2: Down is off and Up is on. With no selection (-1),
    // both are off.
    Enable(IDC_DOWN, m_nSelection >= 0 && m_nSelection < last);
    Enable(IDC_UP, m_nSelection > 0);
}

void CSetLib::Select(int index) {
    // An index out of range becomes -1, so handlers must check for a selection before indexing
    // m_entries.
    m_nSelection = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
}

void CSetLib::OnInitDialog() {
    m_entries.clear();
    for (int i = 0; i < kReadLimit; ++i) {
        std::string entry = m_profile.Get(kLibraryList, i);
        // The first empty key ends the read, so keys after a gap are never listed.
        if (entry.empty()) break;
        m_entries.push_back(std::move(entry));
    }
    Enable(IDC_ADD, static_cast<int>(m_entries.size()) < kAddLimit);
    // Down starts off because the selection is either the last entry or none.
    Enable(IDC_DOWN, false);
    if (!m_entries.empty()) {
        Select(static_cast<int>(m_entries.size()) - 1);
        Enable(IDC_UP, m_nSelection > 0);
    } else {
        Select(-1);
        Enable(IDC_UP, false);
        Enable(IDC_DELETE, false);
    }
}

void CSetLib::OnSelchangeLibList(int index) {
    Select(index);
    UpdateMoveButtons();
}

void CSetLib::OnUp() {
    if (m_nSelection <= 0) return;
    std::swap(m_entries[m_nSelection], m_entries[m_nSelection - 1]);
    Select(m_nSelection - 1);
    UpdateMoveButtons();
}

void CSetLib::OnDown() {
    if (m_nSelection < 0 || m_nSelection + 1 >= static_cast<int>(m_entries.size())) return;
    std::swap(m_entries[m_nSelection], m_entries[m_nSelection + 1]);
    Select(m_nSelection + 1);
    UpdateMoveButtons();
}

void CSetLib::OnDelete() {
    if (m_entries.empty() || m_nSelection < 0) return;
    m_entries.erase(m_entries.begin() + m_nSelection);
    // The selection stays at the same index, or moves to the new last entry. With 3 entries and
    // selection 2, the size drops to 2 and min(2, 1) gives 1. An emptied list gives -1, so nothing
    // is selected.
    Select(std::min(m_nSelection, static_cast<int>(m_entries.size()) - 1));
    Enable(IDC_ADD, static_cast<int>(m_entries.size()) < kAddLimit);
    UpdateMoveButtons();
    Enable(IDC_DELETE, !m_entries.empty());
}

void CSetLib::OnAdd() {
    if (static_cast<int>(m_entries.size()) >= kAddLimit) return;
    std::vector<std::string> chosen;
    for (const std::string& path : m_host.ChooseLibraryFiles()) {
        // The list holds the settings' text: a path CP932 cannot hold cannot be listed.
        std::optional<std::string> stored = platform::fs::ToFilePath(path);
        if (!stored) {
            m_host.Message("ライブラリ " + path + " のパスは設定ファイルに書けません。",
                           platform::interaction::Buttons::Ok,
                           platform::interaction::Icon::Exclamation);
            continue;
        }
        chosen.push_back(std::move(*stored));
    }
    if (chosen.empty()) return;

    // A library chosen again replaces its old entry, wherever that lies.
    for (const std::string& path : chosen) {
        const std::optional<std::string> name = LibraryName(path);
        if (!name) continue;
        std::erase_if(m_entries, [&](const std::string& entry) {
            const std::optional<std::string> own = LibraryName(entry);
            return own && platform::fs::EqualsNoCase(*own, *name);
        });
    }
    for (const std::string& path : chosen) {
        // Chosen paths past kAddLimit are not added.
        if (static_cast<int>(m_entries.size()) >= kAddLimit) break;
        const std::optional<std::string> name = LibraryName(path);
        if (name && IsDefaultLibrary(*name)) {
            m_entries.push_back(path);
            Select(static_cast<int>(m_entries.size()) - 1);
        } else {
            // With several non-default paths A then B, B ends up first and is selected. The
            // selection always follows the path added last.
            m_entries.insert(m_entries.begin(), path);
            Select(0);
        }
    }
    Enable(IDC_ADD, static_cast<int>(m_entries.size()) < kAddLimit);
    UpdateMoveButtons();
    Enable(IDC_DELETE, !m_entries.empty());
}

bool CSetLib::OnOK() {
    // An empty list writes nothing and returns false, so the dialog stays open.
    const bool write = !m_entries.empty();
    if (!write)
        m_host.Message("ライブラリの設定がありません。設定してください。");
    else if (!m_profile.SetList(kLibraryList, m_entries))
        // The reload below loads what the file holds, not the list the user confirmed.
        m_host.Message(m_profile.WriteFailureMessage(), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
    // The libraries are loaded again in either case, from what the settings now hold; the
    // first-run list of the start-up has no place here (it would replace the confirmed list).
    ReloadLibraries(&m_libraryMessages, m_profile);
    return write;
}
