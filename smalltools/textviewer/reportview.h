// The window of the text viewer `report`: the file read-only in a Japanese monospace font, the
// file name in the title, a find bar, copying and printing.
#pragma once

#include <QMainWindow>

#include "smalltools/textviewer/reportdoc.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;

namespace smalltools {

class CReportView : public QMainWindow {
    Q_OBJECT
public:
    explicit CReportView(CReportDoc doc, QWidget* parent = nullptr);

    const CReportDoc& Doc() const { return m_doc; }
    QPlainTextEdit* Editor() const { return m_edit; }
    QLineEdit* FindField() const { return m_findText; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }

    // Selects the next (or previous) match of the find field's text after (before) the
    // selection. False, with a note in the status bar, when there is none.
    bool FindNext(bool forward);
    // Prints the whole file on `printer` (its page range and copies honoured).
    bool PrintTo(QPrinter& printer) const;

public slots:
    void OnFind();
    void OnPrint();

private:
    CReportDoc m_doc;
    QPlainTextEdit* m_edit = nullptr;
    QLineEdit* m_findText = nullptr;
    QCheckBox* m_matchCase = nullptr;
};

// The font of the viewer and of printing: IPA Gothic, whose half-width characters are exactly
// half as wide as its full-width ones.
QFont MonospaceJapaneseFont(double pointSize);

}  // namespace smalltools
