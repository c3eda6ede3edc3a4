// The whole-drawing commands of a drawing window: the hand-off to the drawing check
// (`Tebrix_Verify` reads "tmp.drw"), the deletion of antenna wires (saved as "DRW/削除.drw" and
// shown by `danglist` from "antena.txt") and back annotation (renames from a ".ref" file and pin
// swaps from the ".swp" file beside it, applied by saving as "DRW/backano.drw").
//
// The deletion and back annotation leave the drawing that was open unchanged: the window then
// shows the saved copy under that copy's path, so that a later save cannot overwrite the
// original. One instance per drawing window, routed after the window's view.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/commandtarget.h"
#include "platform/ui/messagebox.h"  // the button, icon and answer kinds only

class CEditorDoc;

class CWholeDrawingHost {
public:
    virtual ~CWholeDrawingHost() = default;
    // A modal box; `text` is UTF-8.
    virtual platform::ui::Answer Ask(std::string_view text, platform::ui::Buttons buttons,
                                     platform::ui::Icon icon) = 0;
    // The view's placement-conflict lock: true when the command must not run (the view has
    // shown its message unless the conflict is a silent one).
    virtual bool RefuseWhilePlacementConflict() = 0;
    // The view fixes what floats into the drawing (with the numbering commit).
    virtual void EndFloating() = 0;
    virtual CEditorDoc& Document() = 0;
    // Starts a program of the program folder without arguments and does not wait; false when
    // it could not be started.
    virtual bool StartProgram(const std::string& name) = 0;
    virtual void Pause(int milliseconds) = 0;
    // The file-open dialog; the chosen UTF-8 path, nullopt for Cancel.
    virtual std::optional<std::string> OpenFileDialog(std::string_view title,
                                                      const std::string& folder,
                                                      std::string_view filter) = 0;
};

// Command ids.
inline constexpr int ID_DATA_CHECK = 32860;
inline constexpr int ID_DELETE_ANTENNA_WIRES = 32871;

// Files of the commands, in the program folder.
inline constexpr char kAntennaReport[] = "antena.txt";
inline constexpr char kAntennaDrawing[] = "DRW/削除.drw";
inline constexpr char kBackAnnoDrawing[] = "DRW/backano.drw";
inline constexpr char kBackAnnoChanges[] = "tmp.bac";
inline constexpr char kCheckDrawing[] = "tmp.drw";
inline constexpr char kCheckBusyMarker[] = "watch.wch";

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
    // Saves the drawing as the program folder's `name` ("DRW" made when missing), opens the
    // saved file in its place and gives the window that path. False when the save failed.
    bool SaveAsCopyAndReopen(const char* name);
    // The ".ref" file chosen by the user; nullopt for Cancel.
    std::optional<std::string> ChooseRefFile();

    static const CCommandTable<CWholeDrawingCommands>& Table();

    CWholeDrawingHost& m_host;
};
