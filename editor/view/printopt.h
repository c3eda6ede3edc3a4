// "印刷ｵﾌﾟｼｮﾝの設定" (template 148): the print options. The check boxes sheet frame (1022),
// references (1024), part names (1027) and the hidden compatible print (1028); the automatic
// resolution (1025, toggled by the dialog itself) and the resolution edit (1026, digits only,
// at most 3, enabled while the automatic resolution is off).
#pragma once

#include <optional>
#include <string>

class CPrintOpt {
public:
    // The values the dialog shows and returns; the constructor's start values.
    bool m_bPrintFrame = true;
    bool m_bPrintPartNum = true;
    bool m_bPrintPartName = false;
    bool m_bPrint058 = false;
    int m_nPrintRes = 0;  // 0: automatic
    int m_nDefaultRes = 200;

    // The state of controls 1025 and 1026.
    bool m_bAutoChecked = false;
    bool m_bResEnabled = true;
    std::string m_strResText;

    static constexpr int kMinRes = 50;
    static constexpr int kMaxRes = 300;
    static constexpr std::size_t kResTextLimit = 3;

    // Fills the controls from the values.
    void OnInitDialog();
    // A click on 1025: automatic off keeps the number for editing, automatic on shows the
    // default resolution greyed.
    void OnAutoResolution();
    // The user typed in 1026: digits only, at most three.
    void SetResText(const std::string& text);
    // OK: nullopt when the dialog may close (m_nPrintRes taken from the controls); else the
    // message to show (UTF-8) with the exclamation icon, and the dialog stays open.
    std::optional<std::string> OnOK();
};

// The refusal of a resolution outside 50 ... 300 (string 61456).
inline constexpr char kPrintResOutOfRange[] = "解像度の設定が有効範囲外です";
