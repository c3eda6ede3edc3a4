// The messages that tell the user a file or folder could not be used, naming it: one wording
// for every program of the suite. Paths and messages are UTF-8; a caller may add a sentence on
// what the failure means for its own work.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

namespace platform::fs {

// The question before a file that exists is overwritten.
inline constexpr std::string_view kOverwriteQuestion = "ﾌｧｲﾙが既に存在します。上書きしますか？";

// "ファイル <path> を読めません。"
inline std::string CannotReadFileMessage(std::string_view path) {
    return "ファイル " + std::string(path) + " を読めません。";
}

// "ファイル <path> のパス名が読めません。": the file holds no path that can be used.
inline std::string UnreadablePathMessage(std::string_view path) {
    return "ファイル " + std::string(path) + " のパス名が読めません。";
}

// "ファイル <path> は大きすぎるため読めません。": far larger than any file of its kind.
inline std::string TooLargeFileMessage(std::string_view path) {
    return "ファイル " + std::string(path) + " は大きすぎるため読めません。";
}

// "ﾌｧｲﾙ "<path>" の読み込みに失敗しました": a library or a drawing that could not be read, in the
// words of the editor's library load and of the net, check and parts-list programs.
inline std::string LoadFailedMessage(std::string_view path) {
    return "ﾌｧｲﾙ \"" + std::string(path) + "\" の読み込みに失敗しました";
}

// "ファイル <path> に書き込めません。"
inline std::string CannotWriteFileMessage(std::string_view path) {
    return "ファイル " + std::string(path) + " に書き込めません。";
}

// Why a write failed where the reason lies not in the file itself but in the disk or the process,
// which the message must not blame on the file:
//   ENOSPC (no room left)            "ディスクに空きがありません"
//   EDQUOT (the user's quota)        "ディスク使用量の制限を超えました"
//   EMFILE, ENFILE (open files)      "開いているファイルが多すぎます"
// Empty for every other error: the message that names the file says enough.
inline std::string_view WriteErrorReason(int error) {
    switch (error) {
        case ENOSPC:
            return "ディスクに空きがありません";
        case EDQUOT:
            return "ディスク使用量の制限を超えました";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます";
        default:
            return {};
    }
}

// `message` with `reason` in brackets after it; `message` alone when `reason` is empty.
inline std::string WithReason(std::string message, std::string_view reason) {
    return reason.empty() ? message : message + "(" + std::string(reason) + ")";
}

// `message` with the reason of WriteErrorReason in brackets after it, where there is one:
// "ファイル <path> に書き込めません。(ディスクに空きがありません)".
inline std::string WithWriteErrorReason(std::string message, int error) {
    return WithReason(std::move(message), WriteErrorReason(error));
}

// "ファイル <path> はライブラリまたは入力ファイルのため、出力先にできません。": an output name
// that would write over what the program was given.
inline std::string ProtectedOutputMessage(std::string_view path) {
    return "ファイル " + std::string(path) +
           " はライブラリまたは入力ファイルのため、出力先にできません。";
}

// A write refused before anything was written (platform/fs/wholefile.h). `target` is where the
// name's links lead; it is named when it is not the name itself.
inline std::string LinkTargetPart(std::string_view path, std::string_view target) {
    return target == path ? std::string() : "（リンク先 " + std::string(target) + "）";
}

// "ファイル <path>（リンク先 <target>） に書き込めません。"
inline std::string CannotWriteFileMessage(std::string_view path, std::string_view target) {
    return "ファイル " + std::string(path) + LinkTargetPart(path, target) + " に書き込めません。";
}

// "ファイル <path>（リンク先 <target>） は既に存在します。上書きしますか？": the question before a
// file named in a dialog is replaced.
inline std::string ReplaceFileQuestion(std::string_view path, std::string_view target) {
    return "ファイル " + std::string(path) + LinkTargetPart(path, target) +
           " は既に存在します。上書きしますか？";
}

// Why a name that is not a regular file cannot be used: "は通常のファイルではない（フォルダ、装置、
// FIFO、ソケット）", which a message puts after the file's name and before "ため、" and what
// cannot be done with it.
inline constexpr std::string_view kNotRegularFileReason =
    "は通常のファイルではない（フォルダ、装置、FIFO、ソケット）";

// "ファイル <path>（リンク先 <target>） は通常のファイルではない（フォルダ、装置、FIFO、
// ソケット）ため、書き込めません。"
inline std::string NotRegularFileMessage(std::string_view path, std::string_view target) {
    return "ファイル " + std::string(path) + LinkTargetPart(path, target) + " " +
           std::string(kNotRegularFileReason) + "ため、書き込めません。";
}

// "ファイル <path> のシンボリックリンクがループしているため、書き込めません。"
inline std::string LinkLoopMessage(std::string_view path) {
    return "ファイル " + std::string(path) +
           " のシンボリックリンクがループしているため、書き込めません。";
}

// "ファイル <path>（リンク先 <target>） はライブラリ、図面またはプログラムが読むファイルに
// つながっているため、書き込めません。": a file of the suite's own whose link leads onto what
// it must never replace.
inline std::string ProtectedLinkMessage(std::string_view path, std::string_view target) {
    return "ファイル " + std::string(path) + LinkTargetPart(path, target) +
           " はライブラリ、図面またはプログラムが読むファイルにつながっているため、書き込めません"
           "。";
}

// "ファイル <path> を削除できません。"
inline std::string CannotRemoveFileMessage(std::string_view path) {
    return "ファイル " + std::string(path) + " を削除できません。";
}

// "フォルダ <path> を作れません。"
inline std::string CannotMakeFolderMessage(std::string_view path) {
    return "フォルダ " + std::string(path) + " を作れません。";
}

}  // namespace platform::fs
