// The desktop's clipboard as the drawing document uses it (CQarnClipboard): plain text as the
// desktop's text (CP932 converted at this edge), device-independent bitmaps as images, and
// each registered format (the drawing stream "Qarn QX2 format data") as a data type of its
// own that other editors of the suite read back byte for byte.
#pragma once

#include <map>
#include <string>

#include "drawing/qarnclip.h"

class CQtClipboard : public CQarnClipboard {
public:
    unsigned RegisterFormat(std::string_view name) override;
    bool SetData(unsigned format, std::vector<std::uint8_t> data) override;
    bool IsFormatAvailable(unsigned format) const override;
    std::optional<std::vector<std::uint8_t>> GetData(unsigned format) const override;

    // The data type under which a registered format travels.
    static std::string MimeTypeOf(std::string_view name);

private:
    // Registered names by id; ids start where the desktop's own registered formats start.
    std::map<unsigned, std::string> m_names;
    unsigned m_nNext = 0xC000;
};
