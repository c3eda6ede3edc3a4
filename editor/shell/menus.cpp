/*
 * Holds the editor's menus, tool bar, accelerators and tool-bar tips as constant tables and hands
 * them out as spans over that static storage, so callers read the tables in place. The
 * context-menu tools are built at compile time from the drawing menu's tools, so their order and
 * texts follow that popup. Tool tips come first from the table of own names; any other button
 * takes its drawing-menu text, cleaned by PlainMenuText and cached once in a function-local
 * static. In the item and button tables, id 0 stands for a separator.
 */
#include "editor/shell/menus.h"

#include <array>
#include <string>
#include <utility>

#include "editor/shell/commandids.h"

namespace {

using namespace ids;

// --- Menu 128 ------------------------------------------------------------------------------

constexpr CMenuItem kMainFile[] = {
    {ID_FILE_OPEN, "開く(&O)...\tCtrl+O"},       {0, ""},
    {ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)..."}, {0, ""},
    {ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ"},           {0, ""},
    {ID_APP_EXIT, "Tebrix_ｻｰｷｯﾄの終了(&X)"},
};
constexpr CMenuItem kMainView[] = {
    {ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)"},
    {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
};
constexpr CMenuItem kMainSettings[] = {
    {ID_VIEW_PART_PREVIEW, "ﾊﾟｰﾂのﾌﾟﾚﾋﾞｭｰ(&P)"},
    {ID_SNAP_TO_GRID, "ｸﾞﾘｯﾄﾞへのｽﾅｯﾌﾟ(&G)\tCtrl+G"},
    {0, ""},
    {ID_SETTING_LIBRARY, "ﾗｲﾌﾞﾗﾘ(&L)..."},
    {ID_SETTING_COMMENT_FONT, "ｺﾒﾝﾄのﾌｫﾝﾄ(&F)..."},
};
constexpr CMenuItem kMainHelp[] = {
    {ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報( Tebrix_Drafter ) (&A)..."},
    {0, ""},
    {ID_HELP, "Tebrix_Drafterﾏﾆｭｱﾙ(&C)\tF1"},
};
// Each popup holds a span over one of the constant item arrays above, so the menu refers to those
// arrays and does not copy them.
constexpr CMenuPopup kMainFrameMenu[] = {
    {"ﾌｧｲﾙ(&F)", kMainFile},
    {"表示(&V)", kMainView},
    {"設定(&S)", kMainSettings},
    {"ﾏﾆｭｱﾙ(&H)", kMainHelp},
};

// --- Menu 129 ------------------------------------------------------------------------------

constexpr CMenuItem kDrawFile[] = {
    {ID_FILE_NEW_FROM_FRAME, "新規図面作成(&N)\tCtrl+N"},
    {ID_FILE_OPEN_DRAWING, "開く(&O)...\tCtrl+O"},
    {ID_FILE_CLOSE, "閉じる(&C)"},
    {ID_FILE_SAVE_DRAWING, "上書き保存(&S)\tCtrl+S"},
    {ID_FILE_SAVE_DRAWING_AS, "名前を付けて保存(&A)..."},
    {0, ""},
    {ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"},
    {ID_FILE_PRINT_ALL, "全ﾍﾟｰｼﾞ印刷"},
    {ID_FILE_PRINT_PREVIEW, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)..."},
    {ID_PRINT_OPTIONS, "印刷ｵﾌﾟｼｮﾝ(&T)..."},
    {0, ""},
    {ID_FILE_UNCOMPRESS_OPEN, "解凍・読み込み"},
    {ID_FILE_COMPRESS_SAVE, "圧縮・保存"},
    {0, ""},
    {ID_EXPORT_BMP, "BMPﾌｧｲﾙ出力(&B)..."},
    {0, ""},
    {ID_DATA_CHECK, "回路図ﾃﾞｰﾀﾁｪｯｸ(&K)"},
    {0, ""},
    {ID_DELETE_ANTENNA_WIRES, "ｱﾝﾃﾅ線削除(&L)"},
    {0, ""},
    {ID_NET_OUTPUT, "Tebrixﾈｯﾄ出力(&N)"},
    {0, ""},
    {ID_NET_OUTPUT_OTHER_FOLDER, "別ﾌｫﾙﾀﾞの回路図のﾃﾞｰﾀﾁｪｯｸとﾈｯﾄ出力"},
    {0, ""},
    {ID_PARTS_LIST_METHOD, "部品表出力(&M)"},
    {0, ""},
    {ID_PART_CREATE, "部品作成(&S)"},
    {0, ""},
    {ID_BACK_ANNOTATION, "ﾊﾞｯｸｱﾉﾃｰｼｮﾝ(&B)"},
    {0, ""},
    {ID_CREATE_SHEET_FRAME, "図面枠作成"},
    {0, ""},
    {ID_OTHER_NET_OUTPUT, "他社ﾈｯﾄ出力"},
    {0, ""},
    {ID_BACKUP_INTERVAL, "ﾀｲﾑｱｳﾄ時間 [分]"},
    {0, ""},
    {ID_APP_EXIT, "Tebrix_ｻｰｷｯﾄの終了(&X)"},
    {0, ""},
    {ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ"},
};
constexpr CMenuItem kDrawEdit[] = {
    {ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z"},
    {0, ""},
    {ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"},
    {ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+C"},
    {ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"},
    {ID_EDIT_DELETE, "削除(&D)\tDel"},
    {0, ""},
    {ID_EDIT_BITMAPCOPY, "ﾋﾞｯﾄﾏｯﾌﾟｺﾋﾟｰ(&B)\tCtrl+B"},
    {0, ""},
    {ID_EDIT_ATTRIBUTE, "図形属性変更(&A)\tCtrl+A"},
    {ID_EDIT_MIRROR, "ﾐﾗｰ(&M)\tCtrl+M"},
    {ID_EDIT_ROTATE, "回転(&R)\tCtrl+R"},
    {ID_EDIT_ALTERNATE, "論理反転(&I)\tCtrl+I"},
    {0, ""},
    {ID_EDIT_FIND, "検索(&F)\tCtrl+F"},
    {0, ""},
    {ID_EDIT_SETLAYER, "回路図ﾍﾟｰｼﾞ表示・編集(&S)..."},
};
constexpr CMenuItem kDrawView[] = {
    {ID_VIEW_REFRESH, "画面の更新(&R)"},
    {ID_VIEW_ZOOMIN, "拡大(&I)\tPageUp"},
    {ID_VIEW_ZOOMOUT, "縮小(&O)\tPageDn"},
    {ID_VIEW_JUMP, "ｼﾞｬﾝﾌﾟ(&J)\tCtrl+J"},
    {0, ""},
    {ID_VIEW_PARTFRAME, "部品枠(&F)"},
    {ID_VIEW_GRID, "ｸﾞﾘｯﾄﾞ(&G)"},
    {0, ""},
    {ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)"},
    {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
};
constexpr CMenuItem kDrawTools[] = {
    {ID_TOOL_SELECT, "選択(&S)\tESC"},
    {ID_TOOL_DRAG, "移動(&R)"},
    {0, ""},
    {ID_TOOL_PART, "部品配置(&P)"},
    {0, ""},
    {ID_TOOL_BUS, "ﾊﾞｽ配線(&B)"},
    {ID_TOOL_WIRE, "配線(&W)"},
    {ID_TOOL_SOLIDLINE, "実線(&F)"},
    {ID_TOOL_DASH, "破線(&D)"},
    {0, ""},
    {ID_TOOL_JUNCTION, "接点接続(&J)"},
    {ID_TOOL_BUSENTRY, "ﾊﾞｽ線引出(&N)"},
    {ID_TOOL_WIREENTRY, "配線引出(&E)"},
    {0, ""},
    {ID_TOOL_TAG, "信号入出力(&T)"},
    {ID_TOOL_LABEL, "信号名称(&L)"},
    {ID_TOOL_COMMENT, "文字入力(&C)"},
};
constexpr CMenuItem kDrawSettings[] = {
    {ID_VIEW_PART_PREVIEW, "部品のﾌﾟﾚﾋﾞｭｰ(&P)"},
    {ID_VIEW_CROSSCURSOR, "十字ｶｰｿﾙ(&C)"},
    {0, ""},
    {ID_SETTING_LIBRARY, "ﾗｲﾌﾞﾗﾘ設定(&L)..."},
    {0, ""},
    {ID_SETTING_COMMENT_FONT, "注記のﾌｫﾝﾄ(&F)..."},
};
constexpr CMenuItem kDrawHelp[] = {
    {ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報( Tebrix_ｻｰｷｯﾄ ) (&A)..."},
    {0, ""},
    {ID_HELP, "Tebrix_ｻｰｷｯﾄﾏﾆｭｱﾙ(&C)\tF1"},
};
// Tool bar tips are looked up in these popups, in this order, so a button's text comes from the
// first popup that lists its id.
constexpr CMenuPopup kDrawingMenu[] = {
    {"ﾌｧｲﾙ(&F)", kDrawFile}, {"編集(&E)", kDrawEdit},     {"表示(&V)", kDrawView},
    {"ﾂｰﾙ(&T)", kDrawTools}, {"設定(&S)", kDrawSettings}, {"ﾏﾆｭｱﾙ(&H)", kDrawHelp},
};

// --- Menu 145 ------------------------------------------------------------------------------

// The tools of the view's context menu: the drawing menu's tools but the solid line, in the same
// order and texts, without separators.
constexpr bool IsContextTool(const CMenuItem& item) {
    // Separators (id 0) and the solid line are left out; every other tool of kDrawTools is kept.
    return item.m_nID != 0 && item.m_nID != ID_TOOL_SOLIDLINE;
}
// The count is worked out first because the size of a std::array must be a constant expression.
constexpr std::size_t kContextToolCount = [] {
    std::size_t n = 0;
    for (const CMenuItem& item : kDrawTools) n += IsContextTool(item) ? 1 : 0;
    return n;
}();
constexpr std::array<CMenuItem, kContextToolCount> kContextTools = [] {
    // Value-initialised so that the lambda can run at compile time; every slot is then
    // overwritten, because the count above used the same test.
    std::array<CMenuItem, kContextToolCount> tools{};
    std::size_t n = 0;
    for (const CMenuItem& item : kDrawTools)
        if (IsContextTool(item)) tools[n++] = item;
    return tools;
}();

// --- Tool bar 128 --------------------------------------------------------------------------

constexpr int kToolBar[] = {
    ID_FILE_NEW_FROM_FRAME,
    ID_FILE_OPEN_DRAWING,
    ID_FILE_SAVE_DRAWING,
    0,
    ID_TOOL_SELECT,
    ID_TOOL_DRAG,
    0,
    ID_TOOL_PART,
    0,
    ID_TOOL_BUS,
    ID_TOOL_WIRE,
    0,
    ID_TOOL_SOLIDLINE,
    ID_TOOL_DASH,
    0,
    ID_TOOL_JUNCTION,
    ID_TOOL_BUSENTRY,
    ID_TOOL_WIREENTRY,
    0,
    ID_TOOL_TAG,
    ID_TOOL_LABEL,
    ID_TOOL_COMMENT,
    0,
    ID_EDIT_DELETE_BUTTON,
    0,
    ID_DATA_CHECK,
    ID_NET_OUTPUT,
    0,
    ID_PARTS_LIST_METHOD,
    0,
    ID_PART_CREATE,
    0,
    ID_BACK_ANNOTATION,
    0,
    ID_FILE_UNCOMPRESS_OPEN,
    ID_FILE_COMPRESS_SAVE,
    ID_FILE_PRINT,
    0,
    ID_HALF_GRID,
    0,
    ID_EDIT_UNDO,
};

// --- Accelerator table 128 -----------------------------------------------------------------

constexpr CAccelerator kAccelerators[] = {
    {"Ctrl+0", ID_EDIT_LAYER0},
    {"Ctrl+1", ID_EDIT_LAYER1},
    {"Ctrl+2", ID_EDIT_LAYER2},
    {"Ctrl+3", ID_EDIT_LAYER3},
    {"Ctrl+4", ID_EDIT_LAYER4},
    {"Ctrl+5", ID_EDIT_LAYER5},
    {"Ctrl+6", ID_EDIT_LAYER6},
    {"Ctrl+7", ID_EDIT_LAYER7},
    {"Ctrl+A", ID_EDIT_ATTRIBUTE},
    {"Ctrl+B", ID_EDIT_BITMAPCOPY},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Ctrl+E", ID_FILE_OPEN_COMMENTFILE},
    {"Ctrl+F", ID_EDIT_FIND},
    {"Ctrl+G", ID_SNAP_TO_GRID},
    {"Ctrl+I", ID_EDIT_ALTERNATE},
    {"Ctrl+J", ID_VIEW_JUMP},
    {"Ctrl+M", ID_EDIT_MIRROR},
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+R", ID_EDIT_ROTATE},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Del", ID_EDIT_DELETE},
    {"Esc", ID_TOOL_SELECT},
    {"F1", ID_HELP},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
};

// The status prompts of the tools, and the names of the buttons without a menu item.
constexpr std::pair<int, std::string_view> kOwnTips[] = {
    {ID_TOOL_SELECT, "ｾﾚｸﾀ"},       {ID_TOOL_DRAG, "ﾄﾞﾗｯｸﾞ"},
    {ID_TOOL_PART, "ﾊﾟｰﾂ配"},       {ID_TOOL_BUS, "ﾊﾞｽ線配置"},
    {ID_TOOL_WIRE, "ﾜｲﾔｰ配置"},     {ID_TOOL_SOLIDLINE, "実配置"},
    {ID_TOOL_DASH, "破線配置"},     {ID_TOOL_JUNCTION, "ｼﾞｬﾝｸｼｮﾝ配置"},
    {ID_TOOL_BUSENTRY, "ﾊﾞｽｴﾝﾄﾘｰ"}, {ID_TOOL_WIREENTRY, "ﾜｲﾔｰｴﾝﾄﾘｰ"},
    {ID_TOOL_TAG, "ﾀｸﾞ配置"},       {ID_TOOL_LABEL, "ﾗﾍﾞﾙ配置"},
    {ID_TOOL_COMMENT, "ｺﾒﾝﾄ配置"},  {ID_EDIT_DELETE_BUTTON, "削除"},
    {ID_HALF_GRID, "ﾊｰﾌｸﾞﾘｯﾄﾞ"},
};

}  // namespace

// The spans refer to namespace-scope constants, so they stay valid for the whole run.
std::span<const CMenuPopup> MainFrameMenu() {
    return kMainFrameMenu;
}

std::span<const CMenuPopup> DrawingMenu() {
    return kDrawingMenu;
}

std::span<const CMenuItem> ViewContextTools() {
    return kContextTools;
}

std::span<const int> ToolBarButtons() {
    return kToolBar;
}

std::span<const CAccelerator> Accelerators() {
    return kAccelerators;
}

// Builds the plain text in the caller's buffer. For example, "Print(&P)...\tCtrl+P" is cut to
// "Print(&P)..." at the tab, loses "(&P)", and then loses the trailing "..." to give "Print".
std::string_view PlainMenuText(std::string_view text, std::string& buffer) {
    // When there is no tab, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('\t'));
    buffer.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "(&X)" goes whole; a bare "&" only marks the next letter.
        if (text.compare(i, 2, "(&") == 0 && i + 3 < text.size() && text[i + 3] == ')') {
            i += 3;
            continue;
        }
        if (text[i] == '&') continue;
        buffer += text[i];
    }
    // Trailing "..." and spaces are removed in any mix until neither remains. For example, "About
    // ( X ) ..." loses "..." and then the space, and ends at ")".
    while (buffer.ends_with("...") || buffer.ends_with(' ')) {
        if (buffer.ends_with("..."))
            buffer.resize(buffer.size() - 3);
        else
            buffer.pop_back();
    }
    // The view points into `buffer`, so it is valid only while the caller keeps that string alive
    // and unchanged.
    return buffer;
}

std::string_view ToolBarTip(int id) {
    // The own table is searched first, so tools show their status prompts and not their menu
    // texts.
    for (const auto& [tipId, tip] : kOwnTips)
        if (tipId == id) return tip;
    // The plain texts of the remaining buttons, made once.
    static const auto plain = [] {
        // kToolBar's length is an upper bound because separators take no slot. Unused trailing
        // slots stay {0, ""}.
        std::array<std::pair<int, std::string>, std::size(kToolBar)> texts{};
        std::size_t n = 0;
        for (int button : kToolBar) {
            // Separators are skipped before `n` moves on, which keeps the entries packed.
            if (button == 0) continue;
            for (const CMenuPopup& popup : kDrawingMenu)
                for (const CMenuItem& item : popup.m_items)
                    if (item.m_nID == button && texts[n].first == 0) {
                        std::string buffer;
                        texts[n] = {button, std::string(PlainMenuText(item.m_strText, buffer))};
                    }
            // A button with no drawing-menu item still uses a slot, which is left as {0, ""}.
            ++n;
        }
        return texts;
    }();
    for (const auto& [buttonId, text] : plain)
        if (buttonId == id) return text;
    // An id that is no button gives an empty view. Id 0 finds an unused {0, ""} slot above and
    // also gives empty text.
    return {};
}
