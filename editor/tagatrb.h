// The tag dialog "信号入出力の設定" (resource 138): the text of a tag (at most 30 bytes) and its
// frame kind, chosen by four radio buttons under pictures of the frames.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CTagAtrb {
public:
    static constexpr int kResourceId = 138;
    static constexpr int kTextControl = 1006;
    // The radio group 1008..1011: button index = frame kind (0 plain, 1 pointed left,
    // 2 pointed right, 3 pointed at both ends), each under icon 139, 140, 142, 141.
    static constexpr int kFirstRadio = 1008;
    static constexpr int kFrameIcons[4] = {139, 140, 142, 141};
    static constexpr std::size_t kMaxBytes = 30;

    // Tag text (CP932), exchanged with edit 1006.
    std::string m_strText;
    // Index of the selected radio button; -1 = none selected.
    int m_nFrame = -1;

    static std::optional<std::string> EditText(std::string_view current, std::string_view proposed);
};
