// The user sheet-size dialog's model: width and height in drawing units, checked on OK, and
// a list of the user's own sizes kept in [MyStdSheetSize] Size0 ... Size9 of the editor's
// settings as width "x" height ("1680x1190"). A list that cannot be written is reported, naming
// the settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/geometry.h"
#include "editor/shell/shellhost.h"
#include "editor/shell/shellsettings.h"

namespace platform {
class Profile;
}

class CSetFSize {
public:
    // Controls of the dialog.
    enum { IDC_SIZELIST = 1048, IDC_ADDSIZE = 1049, IDC_DELETESIZE = 1050 };
    static constexpr int kMinWidth = 640, kMaxWidth = 4000;
    static constexpr int kMinHeight = 400, kMaxHeight = 3000;
    static constexpr int kStoredSizes = editorsettings::kStoredSheetSizes.count;

    CSetFSize(platform::Profile& profile, CMessageHost& host) : m_profile(profile), m_host(host) {}

    // The fields, preset by the caller and read after OK.
    int m_nWidth = 0;
    int m_nHeight = 0;

    // Reads the stored sizes.
    void OnInitDialog();
    // OK: true when both fields lie in range; else the range message and the dialog stays.
    bool OnOK();
    // Choosing a stored size puts it in the fields.
    void OnSelectSize(int index);
    // Keeps the fields' size in the list (when in range, not there yet and the list has
    // room); false when it was not added.
    bool OnAddSize();
    void OnDeleteSize(int index);

    const std::vector<CSize>& StoredSizes() const { return m_sizes; }
    static std::string SizeText(CSize size);
    // "1680x1190" -> 1680 × 1190; nullopt for anything else.
    static std::optional<CSize> ParseSize(std::string_view text);
    static bool InRange(int width, int height);

private:
    void SaveSizes();
    bool CheckRange();

    platform::Profile& m_profile;
    CMessageHost& m_host;
    std::vector<CSize> m_sizes;
};
