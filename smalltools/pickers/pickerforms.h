// The forms of the launcher menus: thin Qt windows over the models.
#pragma once

#include <QPointer>
#include <QWidget>

#include "smalltools/pickers/pickermodel.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace smalltools {

// `pickerc`'s only form.
class CPickerCForm : public QWidget {
    Q_OBJECT
public:
    explicit CPickerCForm(QWidget* parent = nullptr);
    // The form's load: reads and rewrites "cmpname.txt"; false when that failed: the failure
    // is shown (naming the file) and the form stays.
    bool Load();

    CPickerCModel::Format Selected() const;
    QRadioButton* Option(CPickerCModel::Format format) const;
    QLineEdit* Text1() const { return m_text1; }
    QPushButton* NetOutputButton() const { return m_command3; }
    QPushButton* CheckButton() const { return m_command4; }
    QPushButton* QuitButton() const { return m_command2; }

private:
    void Report(const std::string& message);

    CPickerCModel m_model;
    QLineEdit* m_text1 = nullptr;
    QRadioButton* m_option4 = nullptr;
    QRadioButton* m_option5 = nullptr;
    QRadioButton* m_option6 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_command4 = nullptr;
    QPushButton* m_command2 = nullptr;
};

// The second form of `pickera`/`pickerb` (Form3 for Telesis, Form4 for Mentor).
class CPickerSecondForm : public QWidget {
    Q_OBJECT
public:
    explicit CPickerSecondForm(CPickerABModel::Family family, QWidget* parent = nullptr);

    CPickerABModel::Family Family() const { return m_family; }
    QRadioButton* Option5() const { return m_option5; }
    QRadioButton* Option6() const { return m_option6; }
    QPushButton* ExecuteButton() const { return m_command1; }
    QPushButton* QuitButton() const { return m_command2; }

private:
    CPickerABModel::Family m_family;
    QRadioButton* m_option5 = nullptr;
    QRadioButton* m_option6 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
};

// The first form of `pickera`/`pickerb`.
class CPickerFirstForm : public QWidget {
    Q_OBJECT
public:
    explicit CPickerFirstForm(QWidget* parent = nullptr);

    QRadioButton* Option2() const { return m_option2; }
    QRadioButton* Option3() const { return m_option3; }
    QPushButton* ExecuteButton() const { return m_command1; }
    QPushButton* QuitButton() const { return m_command2; }
    // The second form shown by "実行" (null before, or when no option was selected).
    CPickerSecondForm* SecondForm() const { return m_second; }

private:
    QRadioButton* m_option2 = nullptr;
    QRadioButton* m_option3 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPointer<CPickerSecondForm> m_second;
};

}  // namespace smalltools
