// The thin Qt form of the modeless page dialog (CSetLayer): thirty page boxes in three
// columns of ten and "閉じる". The form is a modeless dialog window over the editor; closing it
// in any way (the button, Escape, the close box) asks the view, which then deletes the form.
// It opens beside the view's edge, clear of the drawing's middle.
#pragma once

#include <QDialog>
#include <array>

#include "editor/ui/dialogplace.h"
#include "editor/view/setlayer.h"

class QCheckBox;

class CSetLayerForm : public QDialog {
    Q_OBJECT
public:
    // Runs model.OnInitDialog and shows its boxes. The model outlives the form.
    explicit CSetLayerForm(CSetLayer& model, QWidget* parent = nullptr);

    QCheckBox* PageBox(int page) const { return m_boxes[static_cast<std::size_t>(page)]; }

    // Enter is ignored; Escape and "閉じる" ask the view to close the window.
    void accept() override;
    void reject() override;
    // Shown, the window takes the keyboard: keys typed next act on it, not on the drawing
    // behind it, also where the desktop gives a new window the focus only when the program
    // asks for it.
    void setVisible(bool visible) override;

    // The dialog's place for the session: beside its parent, the view, until the user moves it.
    static CDialogPlace& Place();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The boxes as the model has them.
    void ShowChecks();

    CSetLayer& m_model;
    std::array<QCheckBox*, CSetLayer::kPageCount> m_boxes{};
};
