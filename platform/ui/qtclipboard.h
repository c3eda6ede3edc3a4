// The desktop's clipboard behind the platform's clipboard interface
// (platform/clipboard/clipboard.h), for every program of the suite that copies and pastes.
//
// Formats:
// - a registered format (a name such as "Qarn QX2 format data") travels under one MIME type
//   made from its name alone, "application/x-tebrix-" followed by the name with every byte
//   other than a letter, a digit, "-", "." and "_" written as "%" and two hexadecimal digits;
//   so every process of the suite finds the others' data. Ids are numbered from 0xC000 in the
//   order of registration and live for the process;
// - text (kClipFormatText) is CP932 with CR LF line ends and a closing 0 byte on our side, and
//   UTF-8 text with LF line ends on the desktop's; characters CP932 lacks arrive as "?";
// - a packed device-independent bitmap (kClipFormatDib) is put on the desktop's clipboard as an
//   image (other programs paste a picture) and its bytes under "application/x-tebrix-dib", so
//   that our own programs get them back unchanged; an image from another program comes back as
//   a packed bitmap made from the image.
//
// Without a GUI application there is no clipboard: SetData fails and nothing is available.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard/clipboard.h"

class CQtClipboard : public platform::CClipboard {
public:
    unsigned RegisterFormat(std::string_view name) override;
    bool SetData(unsigned format, std::vector<std::uint8_t> data) override;
    bool IsFormatAvailable(unsigned format) const override;
    std::optional<std::vector<std::uint8_t>> GetData(unsigned format) const override;

    // The MIME type of a registered format's name.
    static QString MimeTypeOf(std::string_view name);
    // A packed bitmap (header, colour table, rows) as an image; nullopt for damaged bytes.
    static std::optional<QImage> ImageFromDib(std::span<const std::uint8_t> dib);
    // An image as a packed bitmap.
    static std::vector<std::uint8_t> DibFromImage(const QImage& image);

private:
    // The MIME type of a format id; empty for an id that is neither built in nor registered.
    QString MimeTypeOfId(unsigned format) const;

    std::map<std::string, unsigned, std::less<>> m_names;
    std::map<unsigned, std::string> m_ids;
};
