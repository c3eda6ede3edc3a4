/*
 * Maps the drawing document's clipboard formats onto Qt's clipboard. Text moves between CP932 with
 * CRLF breaks and Qt's Unicode text with LF. A packed DIB becomes an image by gaining a bitmap
 * file header, and is recovered by saving BMP and dropping that header. Every other registered
 * format travels as raw bytes under a MIME type built from its name, so ids must come from
 * RegisterFormat.
 */
#include "editor/qtclipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cctype>
#include <memory>

#include "platform/text/cp932.h"

namespace {

// A packed device-independent bitmap is a bitmap file without its 14-byte file header.
constexpr int kFileHeaderSize = 14;

QClipboard* Clipboard() {
    // Null when no application object exists; every caller then reports failure.
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

void PutLe32(QByteArray& bytes, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
        v |= std::uint32_t(bytes[at + i]) << (8 * i);
    return v;
}

std::optional<QImage> ImageOfDib(const std::vector<std::uint8_t>& dib) {
    // A 40-byte minimum keeps the fields read below, at offsets 14 and 32, inside the data.
    if (dib.size() < 40) return std::nullopt;
    // The pixels start after the header and the palette (2^bits entries of 4 bytes, or the
    // count the header gives).
    const std::uint32_t header = Le32(dib, 0);
    const int bits = dib[14] | dib[15] << 8;
    std::uint32_t colours = Le32(dib, 32);
    // An 8-bit bitmap with a zero colour count gets 256 entries, so with a 40-byte header the
    // pixels start at 14 + 40 + 1024 = 1078.
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    const std::uint64_t offset = kFileHeaderSize + std::uint64_t(header) + 4ull * colours;
    // The offset may reach the end of the data but not pass it; a header or palette larger than
    // the data is refused.
    if (header < 40 || offset > dib.size() + kFileHeaderSize) return std::nullopt;
    QByteArray file(kFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // Bytes 2..5 hold the file size and 10..13 the pixel offset; the reserved bytes stay zero.
    PutLe32(file, 2, static_cast<std::uint32_t>(kFileHeaderSize + dib.size()));
    PutLe32(file, 10, static_cast<std::uint32_t>(offset));
    file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    QImage image;
    if (!image.loadFromData(file, "BMP")) return std::nullopt;
    return image;
}

}  // namespace

std::string CQtClipboard::MimeTypeOf(std::string_view name) {
    std::string type = "application/x-tebrix-";
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // For example "Qarn QX2 format data" becomes "application/x-tebrix-qarn-qx2-format-data".
        type += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '-';
    }
    return type;
}

unsigned CQtClipboard::RegisterFormat(std::string_view name) {
    // A name registered twice gets its first id back.
    for (const auto& [id, known] : m_names)
        if (known == name) return id;
    m_names[m_nNext] = std::string(name);
    return m_nNext++;
}

bool CQtClipboard::SetData(unsigned format, std::vector<std::uint8_t> data) {
    QClipboard* clipboard = Clipboard();
    if (!clipboard) return false;
    auto mime = std::make_unique<QMimeData>();
    if (format == kClipFormatText) {
        std::string text(data.begin(), data.end());
        // Cuts at the first NUL; text without one is kept whole, since find then returns npos.
        text = text.substr(0, text.find('\0'));
        QString shown = QString::fromStdString(platform::text::Cp932ToUtf8(text));
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        mime->setText(shown);
    } else if (format == kClipFormatDib) {
        std::optional<QImage> image = ImageOfDib(data);
        if (!image) return false;
        mime->setImageData(*image);
    } else {
        auto it = m_names.find(format);
        if (it == m_names.end()) return false;
        mime->setData(QString::fromStdString(MimeTypeOf(it->second)),
                      QByteArray(reinterpret_cast<const char*>(data.data()),
                                 static_cast<qsizetype>(data.size())));
    }
    // The clipboard takes ownership of the mime data.
    clipboard->setMimeData(mime.release());
    return true;
}

bool CQtClipboard::IsFormatAvailable(unsigned format) const {
    QClipboard* clipboard = Clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime) return false;
    if (format == kClipFormatText) return mime->hasText();
    if (format == kClipFormatDib) return mime->hasImage();
    auto it = m_names.find(format);
    return it != m_names.end() && mime->hasFormat(QString::fromStdString(MimeTypeOf(it->second)));
}

std::optional<std::vector<std::uint8_t>> CQtClipboard::GetData(unsigned format) const {
    if (!IsFormatAvailable(format)) return std::nullopt;
    const QMimeData* mime = Clipboard()->mimeData();
    QByteArray bytes;
    if (format == kClipFormatText) {
        QString text = mime->text();
        // Normalising to LF first keeps existing CRLF pairs from becoming CR CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        std::optional<std::string> cp932 = platform::text::Utf8ToCp932(text.toStdString());
        if (!cp932) {
            // Characters that CP932 cannot hold become "?", one by one.
            cp932.emplace();
            for (char32_t c : text.toUcs4()) {
                auto one = platform::text::Utf8ToCp932(QString::fromUcs4(&c, 1).toStdString());
                *cp932 += one ? *one : "?";
            }
        }
        return std::vector<std::uint8_t>(cp932->begin(), cp932->end());
    }
    if (format == kClipFormatDib) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(mime->imageData()).save(&buffer, "BMP");
        // A buffer no longer than the file header holds no DIB, as when saving the image wrote
        // nothing.
        if (bytes.size() <= kFileHeaderSize) return std::nullopt;
        bytes.remove(0, kFileHeaderSize);
    } else {
        // IsFormatAvailable has already confirmed the id is registered, so at() finds it.
        bytes = mime->data(QString::fromStdString(MimeTypeOf(m_names.at(format))));
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
