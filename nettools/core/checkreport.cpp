/*
 * Implements the report's shared texts and its writer. CCheckReport keeps at most one writer in
 * mutable members, so const reports can still write. Rewrite drops any open writer and opens one
 * that rewrites the path. Append opens an appending writer only when none is open, making the
 * folder first. Close closes and drops the writer, keeping the error of the first failure.
 * Position and Page format points through PageY and PageOf. HeadingOnce uses flags.heading, so the
 * heading appears at most once per job.
 */
#include "nettools/core/checkreport.h"

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace nettools {

using platform::fs::CTextFileWriter;
using platform::text::Sjis;

bool IsSupplyPart(const CQarnPart& part) {
    // The pin count is tested first, so a part with other than two pins is never a supply part,
    // whatever its pin 0 is called.
    if (part.GetNodeCount() != 2) return false;
    const std::string* pin0 = part.GetPinName(0);
    if (!pin0) return false;
    return *pin0 == "VCC" || *pin0 == "GND" || *pin0 == "V+" || *pin0 == "V-";
}

const CReportTexts& ReportTexts() {
    static const CReportTexts texts{
        .heading = Sjis("【***データチェックエラーリスト***】") + "\n\n",
        .position = Sjis("[XY座標] "),
        .page = Sjis("[ページ] "),
        .pinWithoutNumber = Sjis("●ピン番がありません [部品名] "),
        .reference = Sjis(" [参照名] "),
        .noNumber = Sjis(" [ピン番] ﾋﾟﾝ番なし [ピン名] "),
        .noPinName = Sjis("ﾋﾟﾝ名なし"),
        .sameReference = Sjis("○部品名が異なるのに参照名が同じものがあります") + "\n",
        .samePartTwice = Sjis("○同一部品名で同一参照名のものがあります") + "\n",
        .partName = Sjis("　　[部品名] "),
        .noPartName = Sjis("部品名なし"),
        .noReference = Sjis("参照名なし"),
        .block = Sjis(" [ﾌﾞﾛｯｸ番号] "),
        .unnamedBusWire = Sjis("○バス線に信号名がありません。このネットは出力されません。 "),
        .signalName1 = Sjis("○信号名エラー　[信号名1] "),
        .signalName2 = Sjis(" [信号名2] "),
        .singleName = Sjis("○単一信号名エラー。このネットは出力されません。[参照名] "),
        .pinNumber = Sjis(" [ピン番] "),
        .signalName = Sjis(" [信号名] "),
        .allClear = Sjis("データチェック結果 OK."),
    };
    return texts;
}

std::string ReportPinName(const CQarnPart& part, int pin) {
    const std::string* name = part.GetPinName(pin);
    if (!name || name->empty()) return ReportTexts().noPinName;
    std::string masked = *name;
    // The high bit of each byte is cleared, e.g. 0xB0 becomes 0x30; a pure ASCII name is
    // unchanged.
    for (char& c : masked) c = static_cast<char>(c & 0x7F);
    return masked;
}

CCheckReport::CCheckReport(std::string path) : m_path(std::move(path)) {}

CCheckReport::~CCheckReport() = default;

platform::fs::CTextFileWriter& CCheckReport::Rewrite() const {
    // What this run wrote before is replaced, as when the file was opened anew.
    if (m_out) m_out.reset();
    m_out = std::make_unique<CTextFileWriter>(m_path, CTextFileWriter::EMode::Rewrite);
    return *m_out;
}

void CCheckReport::Append(const std::string& text) const {
    if (!m_out) {
        platform::fs::MakeFolders(platform::fs::FolderOf(m_path));
        m_out = std::make_unique<CTextFileWriter>(m_path, CTextFileWriter::EMode::Append);
    }
    m_out->Write(text);
}

bool CCheckReport::Close() const {
    if (m_out) {
        // Only the first failure is kept, so Error() reports its cause; the writer is dropped even
        // when closing fails.
        if (!m_out->Close() && !m_failed) {
            m_failed = true;
            m_error = m_out->Error();
        }
        m_out.reset();
    }
    return !m_failed;
}

std::string CCheckReport::Position(CPoint p) {
    return ReportTexts().position + std::to_string(p.x) + " " + std::to_string(PageY(p.y));
}

std::string CCheckReport::Page(int y) {
    return ReportTexts().page + std::to_string(PageOf(y));
}

std::string CCheckReport::HeadingOnce(CCheckFlags& flags) {
    // Empty once written, so callers can write the result unconditionally before each entry.
    if (flags.heading) return {};
    flags.heading = 1;
    return flags.blankLineBeforeHeading ? "\n" + ReportTexts().heading : ReportTexts().heading;
}

void CCheckReport::AppendAllClearUnlessFound(const CCheckFlags& flags) const {
    // Written only when no section or list entry set flags.finding during the whole job.
    if (flags.finding == 0) Append("\n" + ReportTexts().allClear);
}

}  // namespace nettools
