/*
 * Builds the viewer window around a CReportDoc it owns: a read-only, unwrapped text pane, a find
 * bar below it, and File and Edit menus. Every way of searching (the buttons, Return in the field
 * and the menu shortcuts) ends in FindNext. FindNext turns the pane's selection into a start
 * position for CReportDoc::Find and then selects the match. Printing uses the document's CP932
 * lines, not the pane, and goes through CCharPrinter after a print dialog.
 */
#include "smalltools/textviewer/reportview.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"
#include "platform/ui/printdialog.h"

namespace smalltools {

QFont MonospaceJapaneseFont(double pointSize) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(pointSize);
    return font;
}

CReportView::CReportView(CReportDoc doc, QWidget* parent)
    : QMainWindow(parent), m_doc(std::move(doc)) {
    setWindowTitle(QString::fromStdString(m_doc.Title()));
    setWindowFilePath(QString::fromStdString(m_doc.Path()));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit = new QPlainTextEdit(central);
    m_edit->setReadOnly(true);
    // Keyboard selection is added so the selection can be moved and extended without the mouse;
    // FindNext and Copy both work from that selection.
    m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = MonospaceJapaneseFont(10.5);
    m_edit->setFont(font);
    // Tabs stop every eight space widths of this font. If a space is 7 pixels wide, for example,
    // the stops fall every 56 pixels.
    m_edit->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 8);
    // The pane holds the same string that Find searches, with each '\n' counted as one position,
    // so the offsets Find returns can be used directly as cursor positions.
    m_edit->setPlainText(m_doc.Text());
    layout->addWidget(m_edit);

    auto* findBar = new QHBoxLayout;
    findBar->setContentsMargins(6, 4, 6, 4);
    findBar->addWidget(new QLabel(QStringLiteral("検索:"), central));
    m_findText = new QLineEdit(central);
    findBar->addWidget(m_findText, 1);
    auto* next = new QPushButton(QStringLiteral("次を検索"), central);
    auto* previous = new QPushButton(QStringLiteral("前を検索"), central);
    m_matchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別"), central);
    findBar->addWidget(next);
    findBar->addWidget(previous);
    findBar->addWidget(m_matchCase);
    layout->addLayout(findBar);
    setCentralWidget(central);
    connect(next, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { FindNext(true); });

    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    QAction* print = file->addAction(QStringLiteral("印刷(&P)..."), this, &CReportView::OnPrint);
    print->setShortcut(QKeySequence::Print);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("閉じる(&X)"), this, &QWidget::close);
    close->setShortcut(QKeySequence::Close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    QAction* copy = edit->addAction(QStringLiteral("コピー(&C)"), m_edit, &QPlainTextEdit::copy);
    copy->setShortcut(QKeySequence::Copy);
    QAction* all =
        edit->addAction(QStringLiteral("すべて選択(&A)"), m_edit, &QPlainTextEdit::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    edit->addSeparator();
    QAction* find = edit->addAction(QStringLiteral("検索(&F)"), this, &CReportView::OnFind);
    find->setShortcut(QKeySequence::Find);
    QAction* findNext =
        edit->addAction(QStringLiteral("次を検索(&N)"), this, [this] { FindNext(true); });
    findNext->setShortcut(QKeySequence::FindNext);
    QAction* findPrevious =
        edit->addAction(QStringLiteral("前を検索(&V)"), this, [this] { FindNext(false); });
    findPrevious->setShortcut(QKeySequence::FindPrevious);

    resize(800, 600);
}

void CReportView::OnFind() {
    m_findText->setFocus();
    m_findText->selectAll();
}

bool CReportView::FindNext(bool forward) {
    const QString what = m_findText->text();
    QTextCursor cursor = m_edit->textCursor();
    // Searching forward starts at the selection's end so the current match is not found again;
    // searching backward starts at the selection's start. With "ab" selected at 10 to 12, forward
    // searches from 12, and backward looks for matches beginning before 10.
    int from = forward ? cursor.selectionEnd() : cursor.selectionStart();
    int at = m_doc.Find(what, from, forward, m_matchCase->isChecked());
    if (at < 0) {
        // The note disappears after 5 seconds. An empty find field also ends here, because Find
        // returns -1 for it.
        statusBar()->showMessage(QStringLiteral("見つかりません: ") + what, 5000);
        return false;
    }
    cursor.setPosition(at);
    // The anchor sits at the match start and the position at its end, so the match is selected and
    // the next forward search begins after it.
    cursor.setPosition(at + static_cast<int>(what.size()), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
    statusBar()->clearMessage();
    return true;
}

bool CReportView::PrintTo(QPrinter& printer) const {
    // Lines are wrapped to the column count that CCharPrinter works out for this printer before
    // they are printed.
    return CCharPrinter::Print(
        printer,
        CCharPrinter::WrapLines(m_doc.PrintLines(), CCharPrinter::ColumnsPerLine(printer)));
}

void CReportView::OnPrint() {
    if (platform::ui::IsUnattended()) return;  // dialogs answer Cancel when unattended
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(m_doc.Title()));
    QPrintDialog dialog(&printer, this);
    platform::ui::CheckTheFilePrintedInto(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Only an accepted dialog prints; the page range and copies chosen in it are held by the
    // printer that PrintTo receives.
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PrintTo(printer))
        platform::ui::MessageBox("印刷できませんでした。", platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation, 0, this);
}

}  // namespace smalltools
