// The view's sheet commands: a new sheet-frame drawing from the frame template, the user
// sheet size, and the check mark that the smallest sheet puts on the back-annotation item.
// One instance per drawing window, routed right after the window's editing view.
#pragma once

#include "editor/shell/setfsize.h"
#include "editor/shell/shellhost.h"
#include "editor/view/pttype.h"
#include "platform/interaction/commandtarget.h"

class CEditorDoc;

namespace platform {
class Profile;
}

class CSheetCommandHost : public CMessageHost {
public:
    // The view's placement-conflict lock: true when the command must not run (the view has
    // shown its message unless the conflict is a silent one).
    virtual bool RefuseWhilePlacementConflict() = 0;
    virtual CEditorDoc& Document() = 0;
    // Opens a drawing through the application (the frame template).
    virtual void OpenDrawing(const std::string& path) = 0;
    // The dialog "新規図面枠作成" for frame creation (`dialog` says what it shows): its
    // "図面ｻｲｽﾞ指定" sends command 32868 to the active view while it stays open; "終了" closes it.
    virtual void RunFrameCreationDialog(CPtType& dialog) = 0;
    // The user sheet-size dialog on the model; true for OK.
    virtual bool RunSheetSizeDialog(CSetFSize& dialog) = 0;
};

// The frame template that frame creation opens.
inline constexpr char kFrameCreationTemplate[] = "図面枠/DUMMY.drw";

class CSheetCommands : public CCommandTarget {
public:
    CSheetCommands(CSheetCommandHost& host, platform::Profile& profile)
        : m_host(host), m_profile(profile) {}

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool HasHandler(int id) const override;

private:
    void OnCreateSheetFrame(int);
    void OnUpdateCreateSheetFrame(CCmdUI& ui);
    void OnSheetSizeUser(int);
    void OnUpdateBackAnnotation(CCmdUI& ui);

    static const CCommandTable<CSheetCommands>& Table();

    CSheetCommandHost& m_host;
    platform::Profile& m_profile;
};
