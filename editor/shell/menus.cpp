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
constexpr CMenuPopup kMainFrameMenu[] = {
    {"ﾌｧｲﾙ(&F)", kMainFile},
    {"表示(&V)", kMainView},
    {"設定(&S)", kMainSettings},
    {"ﾏﾆｭｱﾙ(&H)", kMainHelp},
};

// --- Menu 129 ------------------------------------------------------------------------------

constexpr CMenuItem kDrawFile[] = {
    {32858, "新規図面作成(&N)\tCtrl+N"},
    {32857, "開く(&O)...\tCtrl+O"},
    {ID_FILE_CLOSE, "閉じる(&C)"},
    {32861, "上書き保存(&S)\tCtrl+S"},
    {32859, "名前を付けて保存(&A)..."},
    {0, ""},
    {ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"},
    {32862, "全ﾍﾟｰｼﾞ印刷"},
    {ID_FILE_PRINT_PREVIEW, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)..."},
    {32812, "印刷ｵﾌﾟｼｮﾝ(&T)..."},
    {0, ""},
    {32855, "解凍・読み込み"},
    {32854, "圧縮・保存"},
    {0, ""},
    {32809, "BMPﾌｧｲﾙ出力(&B)..."},
    {0, ""},
    {32860, "回路図ﾃﾞｰﾀﾁｪｯｸ(&K)"},
    {0, ""},
    {32871, "ｱﾝﾃﾅ線削除(&L)"},
    {0, ""},
    {32835, "Tebrixﾈｯﾄ出力(&N)"},
    {0, ""},
    {32872, "別ﾌｫﾙﾀﾞの回路図のﾃﾞｰﾀﾁｪｯｸとﾈｯﾄ出力"},
    {0, ""},
    {32863, "部品表出力(&M)"},
    {0, ""},
    {32865, "部品作成(&S)"},
    {0, ""},
    {ID_BACK_ANNOTATION, "ﾊﾞｯｸｱﾉﾃｰｼｮﾝ(&B)"},
    {0, ""},
    {ID_CREATE_SHEET_FRAME, "図面枠作成"},
    {0, ""},
    {32870, "他社ﾈｯﾄ出力"},
    {0, ""},
    {32873, "ﾀｲﾑｱｳﾄ時間 [分]"},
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
    {32807, "削除(&D)\tDel"},
    {0, ""},
    {32829, "ﾋﾞｯﾄﾏｯﾌﾟｺﾋﾟｰ(&B)\tCtrl+B"},
    {0, ""},
    {32793, "図形属性変更(&A)\tCtrl+A"},
    {32805, "ﾐﾗｰ(&M)\tCtrl+M"},
    {32806, "回転(&R)\tCtrl+R"},
    {32831, "論理反転(&I)\tCtrl+I"},
    {0, ""},
    {ID_EDIT_FIND, "検索(&F)\tCtrl+F"},
    {0, ""},
    {32822, "回路図ﾍﾟｰｼﾞ表示・編集(&S)..."},
};
constexpr CMenuItem kDrawView[] = {
    {32808, "画面の更新(&R)"},
    {32791, "拡大(&I)\tPageUp"},
    {32792, "縮小(&O)\tPageDn"},
    {32832, "ｼﾞｬﾝﾌﾟ(&J)\tCtrl+J"},
    {0, ""},
    {32797, "部品枠(&F)"},
    {32798, "ｸﾞﾘｯﾄﾞ(&G)"},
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
    {32830, "十字ｶｰｿﾙ(&C)"},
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
constexpr CMenuPopup kDrawingMenu[] = {
    {"ﾌｧｲﾙ(&F)", kDrawFile}, {"編集(&E)", kDrawEdit},     {"表示(&V)", kDrawView},
    {"ﾂｰﾙ(&T)", kDrawTools}, {"設定(&S)", kDrawSettings}, {"ﾏﾆｭｱﾙ(&H)", kDrawHelp},
};

// --- Tool bar 128 --------------------------------------------------------------------------

constexpr int kToolBar[] = {
    32858, 32857, 32861, 0, 32787, 32789, 0,     32786, 0,     32773, 32772, 0,     32849, 32774, 0,
    32775, 32777, 32779, 0, 32784, 32781, 32785, 0,     32856, 0,     32860, 32835, 0,     32863, 0,
    32865, 0,     32800, 0, 32855, 32854, 57607, 0,     32869, 0,     57643,
};

// --- Accelerator table 128 -----------------------------------------------------------------

constexpr CAccelerator kAccelerators[] = {
    {"Ctrl+0", 32814},        {"Ctrl+1", 32815},
    {"Ctrl+2", 32816},        {"Ctrl+3", 32817},
    {"Ctrl+4", 32818},        {"Ctrl+5", 32819},
    {"Ctrl+6", 32820},        {"Ctrl+7", 32821},
    {"Ctrl+A", 32793},        {"Ctrl+B", 32829},
    {"Ctrl+C", 57634},        {"Ctrl+Ins", 57634},
    {"Ctrl+E", 32833},        {"Ctrl+F", 57636},
    {"Ctrl+G", 32799},        {"Ctrl+I", 32831},
    {"Ctrl+J", 32832},        {"Ctrl+M", 32805},
    {"Ctrl+N", ID_FILE_NEW},  {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+P", 57607},        {"Ctrl+R", 32806},
    {"Ctrl+S", ID_FILE_SAVE}, {"Ctrl+V", 57637},
    {"Shift+Ins", 57637},     {"Ctrl+X", 57635},
    {"Shift+Del", 57635},     {"Ctrl+Z", 57643},
    {"Alt+Backspace", 57643}, {"Del", 32807},
    {"Esc", 32787},           {"F1", ID_HELP},
    {"F6", ID_NEXT_PANE},     {"Shift+F6", ID_PREV_PANE},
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

std::span<const CMenuPopup> MainFrameMenu() {
    return kMainFrameMenu;
}

std::span<const CMenuPopup> DrawingMenu() {
    return kDrawingMenu;
}

std::span<const int> ToolBarButtons() {
    return kToolBar;
}

std::span<const CAccelerator> Accelerators() {
    return kAccelerators;
}

std::string_view PlainMenuText(std::string_view text, std::string& buffer) {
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
    while (buffer.ends_with("...") || buffer.ends_with(' ')) {
        if (buffer.ends_with("..."))
            buffer.resize(buffer.size() - 3);
        else
            buffer.pop_back();
    }
    return buffer;
}

std::string_view ToolBarTip(int id) {
    for (const auto& [tipId, tip] : kOwnTips)
        if (tipId == id) return tip;
    // The plain texts of the remaining buttons, made once.
    static const auto plain = [] {
        std::array<std::pair<int, std::string>, std::size(kToolBar)> texts{};
        std::size_t n = 0;
        for (int button : kToolBar) {
            if (button == 0) continue;
            for (const CMenuPopup& popup : kDrawingMenu)
                for (const CMenuItem& item : popup.m_items)
                    if (item.m_nID == button && texts[n].first == 0) {
                        std::string buffer;
                        texts[n] = {button, std::string(PlainMenuText(item.m_strText, buffer))};
                    }
            ++n;
        }
        return texts;
    }();
    for (const auto& [buttonId, text] : plain)
        if (buttonId == id) return text;
    return {};
}
