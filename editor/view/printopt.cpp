/*
 * Models the print-options dialog's resolution controls. OnInitDialog fills them from m_nPrintRes,
 * where 0 means automatic. OnAutoResolution toggles automatic mode, and SetResText keeps typed
 * text to three digits. OnOK writes the edit back into m_nPrintRes and returns the range message
 * when the value lies outside 50 .. 300.
 */
#include "editor/view/printopt.h"

#include <algorithm>
#include <cctype>

void CPrintOpt::OnInitDialog() {
    if (m_nPrintRes == 0) {
        m_bAutoChecked = true;
        m_strResText = std::to_string(static_cast<unsigned>(m_nDefaultRes));
        m_bResEnabled = false;
    } else {
        m_bAutoChecked = false;
        m_strResText = std::to_string(m_nPrintRes);
        m_bResEnabled = true;
    }
    if (m_strResText.size() > kResTextLimit) m_strResText.resize(kResTextLimit);
}

void CPrintOpt::OnAutoResolution() {
    if (m_bAutoChecked) {
        m_bAutoChecked = false;
        m_bResEnabled = true;
    } else {
        m_bAutoChecked = true;
        m_strResText = std::to_string(static_cast<unsigned>(m_nDefaultRes));
        m_bResEnabled = false;
    }
}

void CPrintOpt::SetResText(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < kResTextLimit)
            digits += c;
    m_strResText = digits;
}

std::optional<std::string> CPrintOpt::OnOK() {
    if (m_bAutoChecked) {
        m_nPrintRes = 0;
        return std::nullopt;
    }
    // An empty edit reads as 0, which is out of range.
    int value = 0;
    for (char c : m_strResText)
        if (std::isdigit(static_cast<unsigned char>(c))) value = value * 10 + (c - '0');
    m_nPrintRes = value;
    // The value is stored before the check, so a refused 400 still leaves m_nPrintRes at 400 while
    // the dialog stays open.
    if (value < kMinRes || value > kMaxRes) return std::string(kPrintResOutOfRange);
    return std::nullopt;
}
