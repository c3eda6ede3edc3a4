// Thin Qt forms of the shell's settings dialogs: library settings, user sheet size and printer
// setup. Each shows its model's fields and sends the clicks to the model; the rules live in the
// models (editor/shell). The frame-creation dialog is CPtTypeForm (editor/ui/pttypeform.h).
#pragma once

#include <QDialog>
#include <QPageSize>

#include "editor/shell/printersetup.h"
#include "editor/shell/setfsize.h"
#include "editor/shell/setlib.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "ﾗｲﾌﾞﾗﾘの設定" (template 103).
class CSetLibForm : public QDialog {
    Q_OBJECT
public:
    CSetLibForm(CSetLib& model, QWidget* parent = nullptr);
    void accept() override;
    QListWidget* List() const { return m_pList; }
    QPushButton* Button(int control) const;

private:
    // Tells the model which control has the keyboard focus before it acts.
    void NoteFocus();
    // Shows the model: its entries, selection, enabled buttons and focus.
    void Refresh();

    CSetLib& m_model;
    QListWidget* m_pList;
    QPushButton *m_pOk, *m_pUp, *m_pDown, *m_pAdd, *m_pDelete;
    bool m_bRefreshing = false;
};

// "図面ｻｲｽﾞ" (resource 159): width and height with the user's stored sizes.
class CSetFSizeForm : public QDialog {
    Q_OBJECT
public:
    CSetFSizeForm(CSetFSize& model, QWidget* parent = nullptr);
    void accept() override;
    QSpinBox* WidthEdit() const { return m_pWidth; }
    QSpinBox* HeightEdit() const { return m_pHeight; }
    QListWidget* SizeList() const { return m_pList; }

private:
    void FillList();
    void TakeFields();

    CSetFSize& m_model;
    QSpinBox* m_pWidth;
    QSpinBox* m_pHeight;
    QListWidget* m_pList;
};

// "ﾌﾟﾘﾝﾀの設定": the printer, the paper and the orientation.
class CPrinterSetupForm : public QDialog {
    Q_OBJECT
public:
    CPrinterSetupForm(CPrinterSetup& setup, QWidget* parent = nullptr);
    void accept() override;
    QComboBox* PrinterList() const { return m_pPrinter; }
    QComboBox* PaperList() const { return m_pPaper; }

private:
    CPrinterSetup& m_setup;
    QComboBox* m_pPrinter;
    QComboBox* m_pPaper;
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
};

// The paper codes of the settings file and Qt's page sizes: A3 is 8, A4 is 9, and so on. An
// unknown code gives A4; a page size without a code gives 0.
QPageSize::PageSizeId PageSizeOfPaperCode(int code);
int PaperCodeOfPageSize(QPageSize::PageSizeId id);
