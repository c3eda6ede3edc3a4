// The thin Qt form of the part selection dialog (CSelPart) and its preview (CPreviewWnd).
// With the part-preview option on, the dialog is wider by its client height and the preview
// fills the added strip on the right.
#pragma once

#include <QAbstractScrollArea>
#include <QDialog>

#include "editor/selpart.h"

class QLabel;
class QLineEdit;
class QListWidget;
class CPartIndex;

// The preview child: one library entry drawn as the editing view draws parts, at one unit per
// pixel, on black, scrolled by its two bars; with part frames around symbols when
// `displayPartFrame` (the view's option) says so.
class CPreviewWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CPreviewWnd(bool displayPartFrame, QWidget* parent = nullptr);
    // Shows the entry (not owned); null shows nothing.
    void SetPart(CPartIndex* entry);
    CPartIndex* Part() const { return m_pPartIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateRanges();

    CPartIndex* m_pPartIndex = nullptr;
    bool m_bDisplayPartFrame;
};

class CSelPartForm : public QDialog {
    Q_OBJECT
public:
    // Runs model.OnInitDialog and shows its lists. The preview comes with model.m_bUsePreview.
    explicit CSelPartForm(CSelPart& model, QWidget* parent = nullptr);
    void accept() override;

    QListWidget* LibraryList() const { return m_pLibs; }
    QListWidget* PartList() const { return m_pParts; }
    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* PrefixEdit() const { return m_pPrefix; }
    QLabel* MaxBlockLabel() const { return m_pMaxBlock; }
    QLabel* UseBlockLabel() const { return m_pUseBlock; }
    CPreviewWnd* Preview() const { return m_pPreview; }

private:
    // The part list, the name edit, the block figures and the preview as the model has them.
    void ShowParts();
    void ShowSelection();

    CSelPart& m_model;
    QListWidget* m_pLibs;
    QListWidget* m_pParts;
    QLineEdit* m_pName;
    QLineEdit* m_pPrefix;
    QLabel* m_pMaxBlock;
    QLabel* m_pUseBlock;
    CPreviewWnd* m_pPreview = nullptr;
    bool m_bFilling = false;
};
