// What the library editor's logic asks of the program around it: message boxes, file dialogs,
// the small modal dialogs, the clipboard, timers, repaints, focus, mouse capture and cursors.
// The Qt program implements it (libedit/ui/dvodlgform.h); tests script the answers and record
// the calls.
//
// Every call that shows a modal window (a box, a file dialog, a dialog) returns only when that
// window has closed; the logic counts them, so that a timed backup never runs while one is
// open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/interaction/messagekinds.h"

class CRename;
class CRename1;
class CDvoAttb;
class CPtnEd;
class CRnPtn;
class CPtnSize;
class CUsePtn;

namespace platform {
class CClipboard;
}

namespace libedit {

using platform::interaction::Answer;
using platform::interaction::Buttons;
using platform::interaction::Icon;

// The windows whose pictures the logic keeps: the main dialog's list and part view, the
// attribute dialog's pattern preview and the pattern dialog's editor.
enum class EWindow { List, View, Preview, PatternEditor };

// The keys the list and the part view act on.
enum class EKey { Left, Up, Right, Down, PageUp, PageDown, Other };

// Scroll-bar requests, as the bar reports them.
enum class EScroll { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Other };

enum class ECursor { Arrow, UpDown, NoEntry, Move };

// The mouse buttons the windows tell apart.
enum class EButton { Left, Right };

// The library file types of the file dialogs, in the order of their filter.
enum ELibType { kTypeLb3 = 0, kTypeLib = 1 };

struct SFileDialog {
    bool save = false;
    std::string title;     // UTF-8; empty: the toolkit's own title
    std::string folder;    // initial folder (UTF-8 path)
    std::string fileName;  // initial file name or whole path; may be a pattern ("*.LB3")
    int type = kTypeLb3;   // file type shown first
    // Save dialogs: the dialog itself asks before an existing file is chosen. A name typed
    // without any extension is asked about, and given back, with the extension of the chosen
    // file type, in the letters of the library of that folder that bears it in other letters
    // (platform::fs::WithDefaultExtension).
    bool confirmOverwrite = false;
    // Save dialogs: choosing the other file type rewrites the extension of the typed name.
    bool followType = false;
};

struct SFileChoice {
    std::string path;  // UTF-8
    int type = kTypeLb3;
};

class CLibEditHost {
public:
    virtual ~CLibEditHost() = default;

    // --- Modal windows ------------------------------------------------------------------------
    // A message box; `text` is UTF-8. `defaultButton` indexes the buttons in their order.
    virtual Answer Message(std::string_view text, Buttons buttons, Icon icon,
                           int defaultButton = 0) = 0;
    // A file dialog; nullopt when it is cancelled.
    virtual std::optional<SFileChoice> AskPath(const SFileDialog& dialog) = 0;
    // The name and attribute dialogs: true when closed with OK (the model then holds what was
    // entered).
    virtual bool RunRename(CRename& dialog) = 0;
    virtual bool RunRename1(CRename1& dialog) = 0;
    virtual bool RunAttributes(CDvoAttb& dialog) = 0;
    // The pattern dialog; it ends only by its close box (CPtnEd::OnClose), and the caller then
    // reads what it changed.
    virtual void RunPatternEditor(CPtnEd& dialog) = 0;
    // The pattern dialog's own small dialogs: true when closed with OK.
    virtual bool RunPatternName(CRnPtn& dialog) = 0;
    virtual bool RunPatternSize(CPtnSize& dialog) = 0;
    // Shows which parts use a pattern (OK only).
    virtual void ShowUsedPattern(CUsePtn& dialog) = 0;
    virtual void ShowAbout() {}
    // The exit command: close the main dialog as its close box does (the dialog then asks
    // CDvoDlg::OnClose).
    virtual void RequestClose() {}

    // --- Clipboard ---------------------------------------------------------------------------
    // The clipboard of the part and pattern copies: the desktop's in the program. The part
    // format "Dvo Qarn Library data" is registered with it at start-up.
    virtual platform::CClipboard& Clipboard() = 0;

    // --- Programs ----------------------------------------------------------------------------
    // Starts a program of the program folder by name ("list"), without arguments and without
    // waiting for it; false when it could not be started.
    virtual bool StartProgram(const std::string& name) = 0;

    // --- Timers -------------------------------------------------------------------------------
    // Numbered one-shot timers: arms timer `id` to fire once after `milliseconds` (the program
    // then calls CDvoDlg::OnTimer(id)), restarting it when it is armed; an interval of 0 or
    // less disarms it. Whoever needs a timer again arms it anew.
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;

    // --- Windows ------------------------------------------------------------------------------
    // The window's picture changed or must be drawn again: the program lets the logic bring
    // it up to date (Flush) and shows it.
    virtual void Invalidate(EWindow window) = 0;
    // The dialog's controls (caption, fields, buttons, scroll bars) must show the model anew.
    virtual void UpdateControls() {}
    virtual void SetFocus(EWindow window) = 0;
    virtual void CaptureMouse(EWindow /*window*/, bool /*capture*/) {}
    virtual void SetCursor(EWindow /*window*/, ECursor /*cursor*/) {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

}  // namespace libedit
