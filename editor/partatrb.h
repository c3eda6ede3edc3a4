// The part attribute dialog "図形属性変更" (resource 136): the reference, the name or value and
// the block (gate) of one placed part, with the pin numbers that the chosen block gives. A
// power symbol is edited as its net: its reference and block are locked and its name goes in
// the net-name edit.
//
// The part's attribute operation presets the fields, the form runs Open, shows what the model
// says, and on OK hands the edits' texts to Accept. OK hands nothing to the numbering.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CPartIndex;

class CPartAtrb {
public:
    static constexpr int kResourceId = 136;
    static constexpr int kRefEdit = 1001;
    static constexpr int kNameEdit = 1006;
    static constexpr int kNetNameEdit = 1052;
    static constexpr int kBlockEdit = 1003;
    static constexpr int kBlockSpin = 1002;
    static constexpr int kPinNumbers = 1015;
    static constexpr int kLibName = 1004;
    static constexpr int kMaxBlockText = 1051;
    static constexpr std::size_t kMaxRefBytes = 16;
    static constexpr std::size_t kMaxNameBytes = 50;
    static constexpr std::size_t kMaxBlockChars = 2;
    // The preview lists the numbers of this many pins at most.
    static constexpr int kPreviewPins = 10;

    // In and out: name or value (a power symbol's net name), reference (CP932), block
    // (one-based).
    std::string m_strName;
    std::string m_strRef;
    int m_nUseBlock = 1;
    int m_nMinBlock = 1;
    // In: the library entry (not owned) and its name.
    const CPartIndex* m_pPartIndex = nullptr;
    std::string m_strLibName;
    // Set by Open: the entry's block count, and whether the part is a power symbol (its
    // library name is GND, VCC, VDD or VEE, or the PWRSYM library holds it).
    int m_nMaxBlock = 1;
    bool m_bPowerSymbol = false;

    // Opening: the power test, the highest block, and the texts the part's hit test measures
    // while the dialog is open (the part's own, as opened).
    void Open();

    // The pin numbers of block `block` (one-based): the numbers of the first ten pins without
    // their show marker, joined by ","; empty for a block outside m_nMinBlock..m_nMaxBlock.
    std::string PinNumbers(int block) const;
    // The block edit's value: its decimal number, 0 for anything else.
    static int BlockValue(std::string_view text);
    // The block an arrow of the up-down control gives: the edit's value moved by `step` and
    // kept within m_nMinBlock..m_nMaxBlock.
    int StepBlock(std::string_view blockText, int step) const;
    // OK: the reference, the name (from the net-name edit for a power symbol, else from the
    // name edit) and the block edit's text, the block raised to m_nMinBlock or lowered to
    // m_nMaxBlock.
    void Accept(std::string ref, std::string name, std::string_view blockText);

    // Edit rules: the reference is typed in upper case up to 16 bytes, the names up to 50
    // bytes, the block up to 2 characters (a change that makes a text longer is refused).
    static std::optional<std::string> EditRef(std::string_view current, std::string_view proposed);
    static std::optional<std::string> EditName(std::string_view current, std::string_view proposed);
    static std::optional<std::string> EditBlock(std::string_view current,
                                                std::string_view proposed);
};
