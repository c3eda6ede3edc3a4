// Thin Qt forms of the three text dialogs. Each form is built on its model, shows the model's
// fields when it opens and writes them back on OK; the rules live in the models.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/cmntatrb.h"
#include "editor/lblatrb.h"
#include "editor/tagatrb.h"
#include "platform/ui/editrule.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// The text a form was opened with. OK without a change gives back exactly these bytes, even
// those the edit could only show as replacement characters.
class CPresetText {
public:
    explicit CPresetText(std::string bytes);
    const std::string& Bytes() const { return m_bytes; }
    // The preset bytes while the edit still shows them, else the edit's text.
    std::string TextOf(const QLineEdit* edit) const;

private:
    std::string m_bytes;
    QString m_shown;
};

class CLblAtrbForm : public QDialog {
    Q_OBJECT
public:
    explicit CLblAtrbForm(CLblAtrb& model, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* TextEdit() const { return m_pEdit; }

private:
    CLblAtrb& m_model;
    CPresetText m_preset;  // upper-cased, as the edit shows it
    QLineEdit* m_pEdit;
};

class CTagAtrbForm : public QDialog {
    Q_OBJECT
public:
    explicit CTagAtrbForm(CTagAtrb& model, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* TextEdit() const { return m_pEdit; }
    QButtonGroup* FrameButtons() const { return m_pFrames; }

private:
    CTagAtrb& m_model;
    CPresetText m_preset;
    QLineEdit* m_pEdit;
    QButtonGroup* m_pFrames;
};

class CCmntAtrbForm : public QDialog {
    Q_OBJECT
public:
    // onCommand receives the command of the "ﾌｫﾝﾄ" button (32795), for the main frame.
    CCmntAtrbForm(CCmntAtrb& model, std::function<void(int)> onCommand, QWidget* parent = nullptr);
    // Refused with a message while the text does not fit with the current comment font.
    void accept() override;
    QLineEdit* TextEdit() const { return m_pEdit; }
    QLabel* BytesLeftLabel() const { return m_pLeft; }
    QCheckBox* QxFontCheck() const { return m_pQxFont; }
    // Shows the bytes left for the text as it stands (after typing or a font change).
    void UpdateBytesLeft();

private:
    CCmntAtrb& m_model;
    std::function<void(int)> m_onCommand;
    CPresetText m_preset;
    QLineEdit* m_pEdit;
    QLabel* m_pLeft;
    QCheckBox* m_pQxFont;
};
