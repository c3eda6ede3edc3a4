// Line edits whose text is CP932 bytes with a rule: every change the user makes goes through
// the rule (current text, proposed text, both CP932), which gives what the edit then holds
// (upper-cased, say), or nullopt to refuse the change. Characters that CP932 cannot hold are
// refused as well.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;
class QString;

using CEditRule = std::function<std::optional<std::string>(std::string_view, std::string_view)>;
void InstallEditRule(QLineEdit* edit, CEditRule rule);

// The edit's text as CP932 bytes; a replacement character (shown for bytes of a preset text
// that were not CP932) becomes "?".
std::string EditTextCp932(const QLineEdit* edit);

// CP932 bytes as the text of a widget (bytes that are not CP932 show as replacement
// characters).
QString QStringFromCp932(std::string_view cp932);
