// The window of `wireshow`: the regrouped net lines and the print button.
#pragma once

#include <QWidget>

#include "smalltools/wireshow/wireshowmodel.h"

class QListWidget;
class QPrinter;
class QPushButton;

namespace smalltools {

class CWireShowForm : public QWidget {
    Q_OBJECT
public:
    explicit CWireShowForm(QWidget* parent = nullptr);
    // The form's load: reads the netlist; false when it could not be read: the failure is
    // shown (naming the file) and the form stays, empty.
    bool Load();

    const CWireShowModel& Model() const { return m_model; }
    QListWidget* List1() const { return m_list1; }
    QPushButton* PrintButton() const { return m_command1; }
    // Prints the print table on a printer already set up.
    bool PrintTo(QPrinter& printer) const;

public slots:
    void OnPrint();

private:
    CWireShowModel m_model;
    QListWidget* m_list1 = nullptr;
    QPushButton* m_command1 = nullptr;
};

}  // namespace smalltools
