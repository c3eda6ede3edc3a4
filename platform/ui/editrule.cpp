#include "platform/ui/editrule.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/text/cp932.h"

namespace {

// The CP932 bytes of an edit's text. Bytes of a preset text that were not CP932 (a damaged
// file) are shown as replacement characters; they count as, and become, "?".
std::optional<std::string> ToCp932(QString text) {
    text.replace(QChar(0xFFFD), QLatin1Char('?'));
    return platform::text::Utf8ToCp932(text.toStdString());
}

// Validates every change of a line edit against the rule, remembering the text accepted last
// so that the rule can tell growing from shrinking.
class CRuleValidator : public QValidator {
public:
    CRuleValidator(QLineEdit* edit, CEditRule rule)
        : QValidator(edit), m_rule(std::move(rule)), m_current(EditTextCp932(edit)) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit] { m_current = EditTextCp932(edit); });
    }

    State validate(QString& input, int&) const override {
        const auto cp932 = ToCp932(input);
        if (!cp932) return Invalid;
        const auto result = m_rule(m_current, *cp932);
        if (!result) return Invalid;
        if (*result != *cp932) input = QStringFromCp932(*result);
        return Acceptable;
    }

private:
    CEditRule m_rule;
    std::string m_current;
};

}  // namespace

void InstallEditRule(QLineEdit* edit, CEditRule rule) {
    edit->setValidator(new CRuleValidator(edit, std::move(rule)));
}

std::string EditTextCp932(const QLineEdit* edit) {
    return ToCp932(edit->text()).value_or(std::string());
}

QString QStringFromCp932(std::string_view cp932) {
    return QString::fromStdString(platform::text::Cp932ToUtf8(cp932));
}
