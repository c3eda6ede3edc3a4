#include "drawing/missingparts.h"

#include <algorithm>

#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

void CMissingPartSet::Reset(bool enabled) {
    m_Names.clear();
    m_bEnabled = enabled;
}

bool CMissingPartSet::Contains(std::string_view name) const {
    if (!m_bEnabled) return true;
    return std::find(m_Names.begin(), m_Names.end(), name) != m_Names.end();
}

bool CMissingPartSet::Add(std::string_view name) {
    m_Names.emplace_back(name);
    return true;
}

void CMissingPartReport::Open() {
    const std::string path = platform::fs::InProgramFolder(kMissingReportFile);
    platform::fs::RemoveFile(path);
    m_bMissingParts = false;
    // A report that cannot be written changes nothing else: the load goes on without it.
    (void)platform::fs::WriteFile(path, platform::text::Sjis("部品がありません。\r\n"));
    m_strPath = path;
}

void CMissingPartReport::Close() {
    m_strPath.clear();
}

void CMissingPartReport::Report(std::string_view name) {
    if (m_Names.Contains(name)) return;
    m_Names.Add(name);
    m_bMissingParts = true;
    // The report grows line by line as parts are read; a line that cannot be added changes
    // nothing else (the drawing still lacks the part, and the load goes on).
    if (!m_strPath.empty()) (void)platform::fs::AppendFile(m_strPath, std::string(name) + "\r\n");
}

std::string MissingPartsQuestion(int count) {
    return "ライブラリに見つからない部品が " + std::to_string(count) +
           " 個あり、図面に読み込まれていません。このまま保存すると、これらの部品は失われます。"
           "保存しますか？";
}
