// What the editor shell's logic asks of the user: message boxes. The Qt layer shows real boxes
// (with the unattended switch and the dialog answers of platform/ui); tests record the calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/view/editoroptions.h"
#include "platform/fs/programnames.h"
#include "platform/interaction/messagekinds.h"
#include "platform/interaction/namerefusal.h"

class CMessageHost {
public:
    virtual ~CMessageHost() = default;
    // A modal box; `text` is UTF-8. The first button is the default one.
    virtual platform::interaction::Answer Message(
        std::string_view text,
        platform::interaction::Buttons buttons = platform::interaction::Buttons::Ok,
        platform::interaction::Icon icon = platform::interaction::Icon::None) = 0;
};

// What the host's wait for a program gives when the editor is being stopped (a stop signal came
// while it waited): the program has been ended, and the editor ends once the command that waited
// has put back what it lent the program. Nothing more is asked or started then.
inline constexpr int kProgramStopped = -2;

// The message of a program that could not be started.
inline constexpr std::string_view kShellStartFailed = kProgramStartFailed;
// The message of an archive path that cannot be handed to the packing programs.
inline std::string UnusablePackedNameMessage(const std::string& path) {
    return "圧縮ファイル名 " + path + " は使えません。";
}

// The file dialogs: the chosen path (UTF-8), nullopt for Cancel. `filter` in Qt's form. A save
// dialog knows the extension of its file type (".drw") before it closes: a name typed without
// any extension, or with the type's in other letters, is asked about, and returned, with it, or
// with the letters of the file of that folder that bears it in other letters
// (platform::fs::WithDefaultExtension). A name that is no regular file after its links, and one
// that `refusal` (when given) refuses, is refused before that question; the dialog says why and
// stays open for another.
class CFileDialogHost {
public:
    virtual ~CFileDialogHost() = default;
    virtual std::optional<std::string> OpenFileDialog(std::string_view title,
                                                      const std::string& folder,
                                                      std::string_view filter) = 0;
    virtual std::optional<std::string> SaveFileDialog(
        std::string_view title, const std::string& initialPath, std::string_view filter,
        std::string_view defaultExtension, const platform::interaction::NameRefusal& refusal) = 0;
};

// The filter of the dialogs that choose one drawing file.
inline constexpr std::string_view kDrawingFileFilter = "回路図ファイル(*.drw) (*.drw *.DRW)";

class CEditorDoc;

// What the commands of a drawing window ask of the window.
class CDrawingWindowHost : public CMessageHost {
public:
    // The view's placement-conflict lock: true when the command must not run (the view has
    // shown its message unless the conflict is a silent one).
    virtual bool RefuseWhilePlacementConflict() = 0;
    // The view fixes what floats into the drawing before the drawing is written.
    virtual void CommitFloating() = 0;
    virtual CEditorDoc& Document() = 0;
    // The editor-wide options and display state.
    virtual CEditorOptions& Options() = 0;
};
