/*
 * Holds one file in two forms, both made by a single read: the CP932 lines, which are printed as
 * they are, and their decoding joined into one QString. The view displays that QString and Find
 * searches it, so every position Find returns is a QChar offset into the view's text. Nothing is
 * replaced unless the read succeeds.
 */
#include "smalltools/textviewer/reportdoc.h"

#include <algorithm>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace smalltools {

bool CReportDoc::Load(const std::string& path) {
    auto bytes = platform::fs::ReadFile(path);
    if (!bytes) return false;
    m_path = path;
    m_lines = platform::fs::SplitLines(*bytes);
    std::string utf8;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0) utf8 += '\n';
        utf8 += platform::text::Cp932ToUtf8(m_lines[i]);
    }
    m_text = QString::fromStdString(utf8);
    return true;
}

std::string CReportDoc::Title() const {
    return platform::fs::FileName(m_path);
}

std::vector<CPrintLine> CReportDoc::PrintLines() const {
    std::vector<CPrintLine> lines;
    lines.reserve(m_lines.size());
    for (const std::string& l : m_lines) lines.push_back({1, l});
    return lines;
}

int CReportDoc::Find(const QString& what, int from, bool forward, bool matchCase) const {
    if (what.isEmpty() || m_text.isEmpty()) return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int size = static_cast<int>(m_text.size());
    from = std::clamp(from, 0, size);
    if (forward) {
        int at = static_cast<int>(m_text.indexOf(what, from, cs));
        if (at < 0) at = static_cast<int>(m_text.indexOf(what, 0, cs));
        return at;
    }
    // Searching backward starts at from - 1, so a match beginning exactly at from is skipped. With
    // from at 0 the search goes straight to the wrap-around search from the end of the text.
    int at = from > 0 ? static_cast<int>(m_text.lastIndexOf(what, from - 1, cs)) : -1;
    if (at < 0) at = static_cast<int>(m_text.lastIndexOf(what, -1, cs));
    return at;
}

}  // namespace smalltools
