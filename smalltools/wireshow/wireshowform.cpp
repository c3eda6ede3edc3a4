/*
 * Shows the model's regrouped net lines in a list and prints them. Load fills the list from the
 * model even when the model reports a failure, then shows the message over the form. The print
 * button opens a print dialog and passes the model's print table, title line included, to
 * CCharPrinter.
 */
#include "smalltools/wireshow/wireshowform.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/text/cp932.h"
#include "platform/trace/trace.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/printdialog.h"
#include "smalltools/textviewer/reportview.h"

namespace smalltools {

CWireShowForm::CWireShowForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("ネットリスト表示"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    m_command1 = new QPushButton(QStringLiteral("印刷"), this);
    top->addWidget(m_command1);
    layout->addLayout(top);
    m_list1 = new QListWidget(this);
    // Uses the same fixed-width Japanese font as the text viewer, so half-width and full-width
    // characters line up across the rows.
    m_list1->setFont(MonospaceJapaneseFont(10.0));
    layout->addWidget(m_list1, 1);
    resize(720, 520);
    connect(m_command1, &QPushButton::clicked, this, &CWireShowForm::OnPrint);
}

bool CWireShowForm::Load() {
    std::string message = m_model.Load();
    m_list1->clear();
    // Items stay CP932 in the model and are decoded only for display; printing uses the undecoded
    // items.
    for (const std::string& item : m_model.Items())
        m_list1->addItem(QString::fromStdString(platform::text::Cp932ToUtf8(item)));
    if (message.empty()) return true;
    // The message box is modal over this form. Returning false makes the program exit with 1 once
    // the window is closed.
    platform::ui::MessageBox(message, platform::ui::Buttons::Ok, platform::ui::Icon::None, 0, this);
    return false;
}

bool CWireShowForm::PrintTo(QPrinter& printer) const {
    return CCharPrinter::Print(printer, m_model.PrintTable());
}

void CWireShowForm::OnPrint() {
    if (platform::ui::IsUnattended()) return;  // dialogs answer Cancel when unattended
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("ネットリスト"));
    QPrintDialog dialog(&printer, this);
    platform::ui::CheckTheFilePrintedInto(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return;
    // A failing printer ends the command quietly; the form stays.
    if (!PrintTo(printer)) platform::trace::Trace("Printing failed.", "CWireShowForm::OnPrint()");
}

}  // namespace smalltools
