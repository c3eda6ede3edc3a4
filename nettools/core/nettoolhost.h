// What the net tools' core asks of the program around it: message boxes, starting the viewer
// programs, pauses and the wait cursor. The Qt layer (nettools/ui) implements it; tests record
// the calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/filemessages.h"
#include "platform/fs/programnames.h"
#include "platform/fs/settingkey.h"
#include "platform/interaction/messagekinds.h"

namespace nettools {

using platform::interaction::Answer;
using platform::interaction::Buttons;
using platform::interaction::Icon;

class CNetToolHost {
public:
    virtual ~CNetToolHost() = default;
    // A modal message box; `text` is UTF-8. The default button is the first one.
    virtual Answer Message(std::string_view text, Icon icon, Buttons buttons) = 0;
    // Starts a program of the program folder by name, without arguments. With a person at the
    // screen it runs on by itself; run from a script (the unattended switch) the job waits for
    // it, so that nothing the job started runs after it has ended. False when it could not be
    // started.
    virtual bool StartProgram(const std::string& name) = 0;
    // The exit code of the program that the last StartProgram waited for (-1: it did not end
    // normally); none when it was left to run by itself or nothing was started.
    virtual std::optional<int> LastProgramExit() const { return std::nullopt; }
    virtual void Pause(int milliseconds) = 0;
    // A declared integer key of the program's settings file "Tebrix_PartNet.INI"
    // (nettools/core/netsettings.h) and the value to write there.
    struct CSettingValue {
        platform::CIntSetting setting;
        int value;
    };
    // Writes the keys in one write of the file: all of them, or none when it fails (the file is
    // then as it was). False on a failure; SettingsWriteReason says why.
    [[nodiscard]] virtual bool WriteSettings(const std::vector<CSettingValue>& values) = 0;
    // Why the last write of the settings failed, where the reason lies not in the file as named
    // (a full disk, a file that would grow past what is read): for the brackets after the line
    // that names it. Empty when there is none to add.
    virtual std::string SettingsWriteReason() const { return {}; }
    // The settings file's path (a file-system path), for the messages about it.
    virtual std::string SettingsPath() const = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

// The string-table texts shared by every net-output, check and parts-list program (UTF-8).
// "%1" takes a file name.
namespace msg {
inline constexpr std::string_view kAboutItem = "ﾊﾞｰｼﾞｮﾝ情報(Tebrix_PartNet) (&A)...";  // 101
// 102, "ﾌｧｲﾙ "%1" の読み込みに失敗しました", is platform::fs::LoadFailedMessage.
inline constexpr std::string_view kDone = "処理が終わりました";                      // 103
inline constexpr std::string_view kOpenFailed = "ﾌｧｲﾙ %1のｵｰﾌﾟﾝに失敗しました";      // 104
inline constexpr std::string_view kWriteFailed = "ﾌｧｲﾙ %1の書き込みに失敗しました";  // 105
inline constexpr std::string_view kPartMissing =
    "回路図ﾃﾞｰﾀに必要な部品ﾗｲﾌﾞﾗﾘが見つかりません";                                   // 106
inline constexpr std::string_view kLibraryFailed = "ﾗｲﾌﾞﾗﾘの読み込みに失敗しました";  // 107
inline constexpr std::string_view kShellFailed = kProgramStartFailed;

// The jobs' own messages.
inline constexpr std::string_view kOverwrite = platform::fs::kOverwriteQuestion;
inline constexpr std::string_view kNetCompleted =
    "処理が終了しました。\n\nﾈｯﾄﾘｽﾄ　を表示します。   ";
inline constexpr std::string_view kDataError = "データエラーです。ネットリストは出力されません。";

// The text with "%1" replaced by `arg`.
std::string Format(std::string_view text, std::string_view arg);
// 105 naming `path` after a write that failed with errno `error`, and 104 after an open that did:
// the reason follows in brackets where it lies not in the file (a full disk, a quota, too many
// open files: platform::fs::WithWriteErrorReason), "ﾌｧｲﾙ <path>の書き込みに失敗しました(ディスクに
// 空きがありません)".
std::string WriteFailed(std::string_view path, int error);
std::string OpenFailed(std::string_view path, int error);
}  // namespace msg

}  // namespace nettools
