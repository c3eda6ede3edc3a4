// The clipboard as the suite's programs use it: one data block per format, the whole content
// replaced by each copy. The Qt layer implements it on the desktop's clipboard
// (platform/ui/qtclipboard.h); CMemoryClipboard keeps the blocks in memory (tests, and programs
// without a desktop). Qt-free.
//
// Formats are numbered as on the desktop the system was made for: 1 plain text (CP932, lines
// ended by CR LF, ended by a 0 byte or the end of the block), 8 a packed device-independent
// bitmap, and registered formats from 0xC000 on, each under the name it was registered with.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr unsigned kClipFormatText = 1;
inline constexpr unsigned kClipFormatDib = 8;

class CClipboard {
public:
    virtual ~CClipboard() = default;
    // The id of a named format, the same for the same name for the whole run.
    virtual unsigned RegisterFormat(std::string_view name) = 0;
    // Empties the clipboard and puts the block under the format. False when the clipboard
    // could not be changed (its content is then as before).
    virtual bool SetData(unsigned format, std::vector<std::uint8_t> data) = 0;
    virtual bool IsFormatAvailable(unsigned format) const = 0;
    // The block of the format; nullopt when there is none.
    virtual std::optional<std::vector<std::uint8_t>> GetData(unsigned format) const = 0;
};

class CMemoryClipboard : public CClipboard {
public:
    unsigned RegisterFormat(std::string_view name) override;
    bool SetData(unsigned format, std::vector<std::uint8_t> data) override;
    bool IsFormatAvailable(unsigned format) const override;
    std::optional<std::vector<std::uint8_t>> GetData(unsigned format) const override;
    void Empty() { m_Data.clear(); }
    // Puts one more format beside the others (the desktop's clipboard may hold several).
    void AddData(unsigned format, std::vector<std::uint8_t> data);

private:
    std::map<std::string, unsigned, std::less<>> m_Names;
    std::map<unsigned, std::vector<std::uint8_t>> m_Data;
};

}  // namespace platform
