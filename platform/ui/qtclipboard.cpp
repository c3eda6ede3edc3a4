/*
 * Carries the program's numbered clipboard formats over Qt's clipboard. Text is turned between
 * CP932 with CRLF and NUL and Qt's Unicode with LF. A packed bitmap is put both as a Qt image and
 * as its raw bytes under a private MIME type, and is read back raw where present or rebuilt from
 * any image. Other formats get ids from RegisterFormat and travel as raw bytes under a MIME type
 * made from their name, so a format must be registered in this object before it is set or read.
 * Each call fails (false or nullopt) while no QGuiApplication exists.
 */
#include "platform/ui/qtclipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/text/cp932.h"

namespace {

// The raw bitmap is kept beside the image so that GetData returns the very bytes that were set,
// not a re-encoding by Qt.
constexpr char kDibMimeType[] = "application/x-tebrix-dib";
// Registered ids follow from this in order of registration: the first name gets 0xC000, the second
// 0xC001.
constexpr unsigned kFirstRegistered = 0xC000;
constexpr std::size_t kBitmapFileHeader = 14;

QClipboard* Desktop() {
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

// The last byte is widened first so that shifting it by 24 cannot reach the sign bit of int; `at +
// 3` must lie inside `b`.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void PutLe32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// Letters, digits, '-', '.' and '_' stay and every other byte becomes %XX, '%' included, so
// distinct names give distinct types: "My Format" gives "application/x-tebrix-My%20Format".
QString CQtClipboard::MimeTypeOf(std::string_view name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string type = "application/x-tebrix-";
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_') {
            type += ch;
        } else {
            type += '%';
            type += kHex[c >> 4];
            type += kHex[c & 15];
        }
    }
    return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size()));
}

unsigned CQtClipboard::RegisterFormat(std::string_view name) {
    // A name registered again keeps its first id; both maps only grow, so an id is never given to
    // two names.
    if (auto it = m_names.find(name); it != m_names.end()) return it->second;
    const unsigned id = kFirstRegistered + static_cast<unsigned>(m_names.size());
    m_names.emplace(std::string(name), id);
    m_ids.emplace(id, std::string(name));
    return id;
}

QString CQtClipboard::MimeTypeOfId(unsigned format) const {
    auto it = m_ids.find(format);
    return it == m_ids.end() ? QString() : MimeTypeOf(it->second);
}

bool CQtClipboard::SetData(unsigned format, std::vector<std::uint8_t> data) {
    QClipboard* clipboard = Desktop();
    if (!clipboard) return false;
    auto mime = std::make_unique<QMimeData>();
    if (format == platform::kClipFormatText) {
        std::string text(data.begin(), data.end());
        // Text ends at its first NUL, the terminator GetData adds back.
        text = text.substr(0, text.find('\0'));
        QString utf = QString::fromStdString(platform::text::Cp932ToUtf8(text));
        utf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        mime->setText(utf);
    } else if (format == platform::kClipFormatDib) {
        auto image = ImageFromDib(data);
        // A bitmap Qt cannot read puts nothing on the clipboard, so what was there stays.
        if (!image) return false;
        mime->setImageData(*image);
        mime->setData(kDibMimeType, QByteArray(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size())));
    } else {
        const QString type = MimeTypeOfId(format);
        if (type.isEmpty()) return false;
        mime->setData(type, QByteArray(reinterpret_cast<const char*>(data.data()),
                                       static_cast<qsizetype>(data.size())));
    }
    clipboard->setMimeData(mime.release());
    return true;
}

bool CQtClipboard::IsFormatAvailable(unsigned format) const {
    const QClipboard* clipboard = Desktop();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime) return false;
    if (format == platform::kClipFormatText) return mime->hasText();
    if (format == platform::kClipFormatDib)
        return mime->hasFormat(kDibMimeType) || mime->hasImage();
    const QString type = MimeTypeOfId(format);
    return !type.isEmpty() && mime->hasFormat(type);
}

std::optional<std::vector<std::uint8_t>> CQtClipboard::GetData(unsigned format) const {
    const QClipboard* clipboard = Desktop();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime) return std::nullopt;
    auto bytes = [](const QByteArray& a) { return std::vector<std::uint8_t>(a.begin(), a.end()); };
    if (format == platform::kClipFormatText) {
        if (!mime->hasText()) return std::nullopt;
        QString text = mime->text();
        // CRLF is first made LF so that a CRLF already in the text does not become CR CR LF in the
        // next step.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        std::string cp932 = platform::text::Sjis(text.toStdString());
        cp932 += '\0';
        return std::vector<std::uint8_t>(cp932.begin(), cp932.end());
    }
    if (format == platform::kClipFormatDib) {
        if (mime->hasFormat(kDibMimeType)) return bytes(mime->data(kDibMimeType));
        if (!mime->hasImage()) return std::nullopt;
        return DibFromImage(qvariant_cast<QImage>(mime->imageData()));
    }
    const QString type = MimeTypeOfId(format);
    if (type.isEmpty() || !mime->hasFormat(type)) return std::nullopt;
    return bytes(mime->data(type));
}

std::optional<QImage> CQtClipboard::ImageFromDib(std::span<const std::uint8_t> dib) {
    // The header's own size, then (for the 40-byte header) width, height, planes, bits per
    // pixel, compression ... colours used at 32.
    if (dib.size() < 40) return std::nullopt;
    const std::uint32_t headerSize = Le32(dib, 0);
    if (headerSize < 40 || headerSize > dib.size()) return std::nullopt;
    const unsigned bits = dib[14] | dib[15] << 8;
    const std::uint32_t compression = Le32(dib, 16);
    std::uint64_t colours = Le32(dib, 32);
    // A palette of 0 entries at 8 bits or fewer means a full one: 8 bits give 256 entries, so the
    // pixels start at 14 + 40 + 1024 = 1078.
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    std::uint64_t offset = kBitmapFileHeader + headerSize + 4 * colours;
    // Three colour masks follow a 40-byte header of a bit-field bitmap.
    if (headerSize == 40 && compression == 3) offset += 12;
    // Pixels that would start past the end of the file are refused before Qt reads them.
    if (offset > kBitmapFileHeader + dib.size()) return std::nullopt;
    // A bitmap file is the packed bitmap after a 14-byte file header.
    QByteArray file("BM");
    // The file header holds the whole file's size, a reserved zero, and where the pixels start.
    PutLe32(file, static_cast<std::uint32_t>(kBitmapFileHeader + dib.size()));
    PutLe32(file, 0);
    PutLe32(file, static_cast<std::uint32_t>(offset));
    file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    QImage image;
    if (!image.loadFromData(file, "BMP")) return std::nullopt;
    return image;
}

std::vector<std::uint8_t> CQtClipboard::DibFromImage(const QImage& image) {
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP") || file.size() <= static_cast<qsizetype>(kBitmapFileHeader))
        return {};
    // Qt's BMP starts with the 14-byte file header; what follows is the packed bitmap.
    return std::vector<std::uint8_t>(file.begin() + kBitmapFileHeader, file.end());
}
