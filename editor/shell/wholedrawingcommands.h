// The whole-drawing commands of a drawing window: the hand-off to the drawing check
// (`Tebrix_Verify` reads "tmp.drw"), the deletion of antenna wires (saved as "DRW/削除.drw" and
// shown by `danglist` from "antena.txt") and back annotation (renames from a ".ref" file and pin
// swaps from the ".swp" file beside it, applied by saving as "DRW/backano.drw").
//
// The deletion and back annotation work on a copy of the drawing (CDrawingCopy) and save that:
// the window then shows the saved file under its own path, so that a later save cannot
// overwrite the original. When the copy cannot be saved, the drawing of the window (objects,
// what floats, undo steps, changed flag, path, pin-number table) stays as it was, as do the
// side files beside the program. The data check hands over a copy too: what floats stays
// floating. One instance per drawing window, routed after the window's view.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/shell/drawingcopy.h"
#include "editor/view/editoroptions.h"
#include "platform/fs/handoverfiles.h"
#include "platform/interaction/commandtarget.h"
#include "platform/interaction/messagekinds.h"

class CEditorDoc;

class CWholeDrawingHost {
public:
    virtual ~CWholeDrawingHost() = default;
    // A modal box; `text` is UTF-8.
    virtual platform::interaction::Answer Ask(std::string_view text,
                                              platform::interaction::Buttons buttons,
                                              platform::interaction::Icon icon) = 0;
    // The view's placement-conflict lock: true when the command must not run (the view has
    // shown its message unless the conflict is a silent one).
    virtual bool RefuseWhilePlacementConflict() = 0;
    // The view ends the floating operation without fixing it: what floats is drawn in its final
    // form and its reference numbering committed, and it goes on floating.
    virtual void EndFloating() = 0;
    virtual CEditorDoc& Document() = 0;
    // The editor-wide options and display state.
    virtual CEditorOptions& Options() = 0;
    // Starts a program of the program folder without arguments and does not wait; false when
    // it could not be started.
    virtual bool StartProgram(const std::string& name) = 0;
    virtual void Pause(int milliseconds) = 0;
    // The file-open dialog; the chosen UTF-8 path, nullopt for Cancel.
    virtual std::optional<std::string> OpenFileDialog(std::string_view title,
                                                      const std::string& folder,
                                                      std::string_view filter) = 0;
};

// Files of the commands, in the program folder.
inline constexpr char kAntennaDrawing[] = "DRW/削除.drw";
inline constexpr char kBackAnnoDrawing[] = "DRW/backano.drw";

class CWholeDrawingCommands : public CCommandTarget {
public:
    explicit CWholeDrawingCommands(CWholeDrawingHost& host) : m_host(host) {}

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI&) override { return false; }
    bool HasHandler(int id) const override;

    void OnDataCheck(int);
    void OnDeleteAntennaWires(int);
    void OnBackAnnotation(int);

private:
    // A copy of the window's drawing; null, after a message, when it could not be made.
    std::unique_ptr<CDrawingCopy> MakeCopy();
    // Saves the copy as the program folder's `name` ("DRW" made when missing), then opens the
    // saved file into the window's drawing and gives the window that path. False when the save
    // did not take place (refused, or failed with the save's own message): the window's drawing
    // and the side files beside the program are then as they were. With a back-annotation
    // change list (full path) the save renames and swaps from it.
    bool SaveCopyAndReopen(CDrawingCopy& copy, const char* name,
                           const std::string& backAnnoFile = {});
    // The ".ref" file chosen by the user; nullopt for Cancel.
    std::optional<std::string> ChooseRefFile();

    static const CCommandTable<CWholeDrawingCommands>& Table();

    CWholeDrawingHost& m_host;
};
