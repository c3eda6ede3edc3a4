// The thin Qt form of the find dialog "検索": it shows the CFind model's options and rows and
// passes the user's clicks to it. Modal; it stays open after a search and after every jump. It
// opens beside the view's edge, so that the object a row jumps to is not under it.
#pragma once

#include <QDialog>
#include <QSize>

#include "editor/ui/dialogplace.h"
#include "editor/view/find.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CFindForm : public QDialog {
    Q_OBJECT
public:
    explicit CFindForm(CFind& model, QWidget* parent = nullptr);

    // "検索" (also Enter in the text box).
    void accept() override;
    // "閉じる", Escape and the close box: the options are saved.
    void reject() override;
    // Shown, the window takes the keyboard, also where the desktop gives a new window the focus
    // only when the program asks for it.
    void setVisible(bool visible) override;

    QLineEdit* TextEdit() const { return m_pEdit; }
    QPushButton* SearchButton() const { return m_pSearch; }
    QTreeWidget* ResultList() const { return m_pList; }
    QCheckBox* Box(int id) const;

    // The dialog's place for the session: beside its parent, the view, until the user moves it.
    static CDialogPlace& Place();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillRows();
    void UpdateSearchButton();

    CFind& m_model;
    QLineEdit* m_pEdit;
    QPushButton* m_pSearch;
    QTreeWidget* m_pList;
    QCheckBox* m_pBoxes[7] = {};
    bool m_bFilling = false;
};
