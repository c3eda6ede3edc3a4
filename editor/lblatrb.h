// The label text dialog "信号名入力" (resource 144): the signal name of a label, upper case,
// at most 30 bytes. The caller presets m_strText, runs the dialog and on OK reads it back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CLblAtrb {
public:
    static constexpr int kResourceId = 144;
    static constexpr int kTextControl = 1014;
    static constexpr std::size_t kMaxBytes = 30;

    // Label text (CP932), exchanged with edit 1014.
    std::string m_strText;

    // The edit control's rule: letters become upper case as they are typed; a change that
    // makes the text longer than 30 bytes is refused.
    static std::optional<std::string> EditText(std::string_view current, std::string_view proposed);
};
