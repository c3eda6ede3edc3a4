/*
 * Backs the sheet-size dialog: the width and height fields are checked against fixed bounds, and
 * the user's stored sizes are read from the settings by OnInitDialog, which must run before a size
 * is selected, added or deleted. Stored entries are parsed as width "x" height, and entries that
 * are malformed or out of range are dropped without a message. Adding or deleting rewrites the
 * whole list through SaveSizes.
 */
#include "editor/shell/setfsize.h"

#include <algorithm>
#include <charconv>

#include "editor/shell/shellsettings.h"
#include "platform/profile/profile.h"

namespace {

using editorsettings::kStoredSheetSizes;

constexpr std::string_view kOutOfRange = "図面ｻｲｽﾞの設定が有効範囲外です";

// Only a whole plain decimal is accepted: " 1680" or "1680mm" gives nullopt because from_chars
// stops early or fails. "-5" parses, and InRange rejects it later.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

bool CSetFSize::InRange(int width, int height) {
    return width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight && height <= kMaxHeight;
}

std::string CSetFSize::SizeText(CSize size) {
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

// The text is split at its first 'x', so "1680x1190x2" leaves "1190x2" as the height, which Number
// rejects.
std::optional<CSize> CSetFSize::ParseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<int> width = Number(text.substr(0, x));
    const std::optional<int> height = Number(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return CSize{*width, *height};
}

void CSetFSize::OnInitDialog() {
    m_sizes.clear();
    for (int i = 0; i < kStoredSizes; ++i) {
        const std::optional<CSize> size = ParseSize(m_profile.Get(kStoredSheetSizes, i));
        if (size && InRange(size->cx, size->cy)) m_sizes.push_back(*size);
    }
}

bool CSetFSize::CheckRange() {
    if (InRange(m_nWidth, m_nHeight)) return true;
    m_host.Message(kOutOfRange, platform::interaction::Buttons::Ok,
                   platform::interaction::Icon::Exclamation);
    return false;
}

bool CSetFSize::OnOK() {
    return CheckRange();
}

void CSetFSize::OnSelectSize(int index) {
    if (index < 0 || index >= static_cast<int>(m_sizes.size())) return;
    m_nWidth = m_sizes[index].cx;
    m_nHeight = m_sizes[index].cy;
}

// The range is checked first so that the range message is shown. A duplicate or a full list
// returns false silently and writes nothing.
bool CSetFSize::OnAddSize() {
    if (!CheckRange()) return false;
    const CSize size{m_nWidth, m_nHeight};
    if (static_cast<int>(m_sizes.size()) >= kStoredSizes ||
        std::find(m_sizes.begin(), m_sizes.end(), size) != m_sizes.end())
        return false;
    m_sizes.push_back(size);
    SaveSizes();
    return true;
}

void CSetFSize::OnDeleteSize(int index) {
    if (index < 0 || index >= static_cast<int>(m_sizes.size())) return;
    m_sizes.erase(m_sizes.begin() + index);
    SaveSizes();
}

void CSetFSize::SaveSizes() {
    std::vector<std::string> texts;
    for (const auto& size : m_sizes) texts.push_back(SizeText(size));
    if (!m_profile.SetList(kStoredSheetSizes, texts)) {
        // The list shown is not the list stored: the next opening would show the old one.
        m_host.Message(m_profile.WriteFailureMessage(), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
    }
}
