// The document of the text viewer `report`: one CP932 text file, read once, never written.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "smalltools/common/charprinter.h"

namespace smalltools {

class CReportDoc {
public:
    // Reads the file (a UTF-8 file-system path). False when it cannot be read.
    bool Load(const std::string& path);

    const std::string& Path() const { return m_path; }
    // The file name for the window title (UTF-8).
    std::string Title() const;
    // The lines as CP932 bytes, without their line ends.
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The text for display: lines decoded from CP932 (undecodable bytes as U+FFFD), joined
    // by "\n".
    const QString& Text() const { return m_text; }
    // The lines to print, each from column 1.
    std::vector<CPrintLine> PrintLines() const;

    // Position (in QChar units of Text()) of the next match of `what` at or after `from`
    // (forward) or of the last match starting before `from` (backward); the search goes round
    // the end of the text once. -1 when there is none or `what` is empty.
    int Find(const QString& what, int from, bool forward, bool matchCase) const;

private:
    std::string m_path;
    std::vector<std::string> m_lines;
    QString m_text;
};

}  // namespace smalltools
