// What the editor shell's logic asks of the user: message boxes. The Qt layer shows real boxes
// (with the unattended switch and the dialog answers of platform/ui); tests record the calls.
#pragma once

#include <string_view>

enum class EShellButtons { Ok, YesNo, YesNoCancel };
enum class EShellIcon { None, Information, Exclamation, Question };
enum class EShellAnswer { Ok, Cancel, Yes, No };

class CMessageHost {
public:
    virtual ~CMessageHost() = default;
    // A modal box; `text` is UTF-8. The first button is the default one.
    virtual EShellAnswer Message(std::string_view text, EShellButtons buttons = EShellButtons::Ok,
                                 EShellIcon icon = EShellIcon::None) = 0;
};

// The message of a program that could not be started.
inline constexpr std::string_view kShellStartFailed = "ｼｪﾙ処理ができません。";
