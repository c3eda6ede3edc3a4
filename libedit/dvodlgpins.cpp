// The pin panel of the main dialog: the pin at the part view's cursor, its name, its number in
// every block with the hide flag, and its shape. Typed values reach the library only by the
// update command; cancel reloads the pin.
#include <algorithm>

#include "libedit/dvodlg.h"

using libedit::Buttons;
using libedit::EWindow;
using libedit::Icon;

namespace {

// Pin flags of each shape; the no-pin shape stores no pin.
constexpr int kShapeFlags[] = {0,
                               0,
                               CPinInfo::kClock,
                               CPinInfo::kNegation,
                               CPinInfo::kClock | CPinInfo::kNegation,
                               CPinInfo::kShort};

// Inverse of kShapeFlags. Short outranks the other bits, so flags with both kShort and kClock give
// the short shape; clock together with negation gives kShapeNegClock.
int ShapeOfFlags(int flags) {
    if (flags & CPinInfo::kShort) return CDvoDlg::kShapeShort;
    const bool clock = flags & CPinInfo::kClock;
    const bool negation = flags & CPinInfo::kNegation;
    if (clock && negation) return CDvoDlg::kShapeNegClock;
    if (clock) return CDvoDlg::kShapeClock;
    if (negation) return CDvoDlg::kShapeNegation;
    return CDvoDlg::kShapeNormal;
}

// The files hold positions 0 to 255.
constexpr int kMaxPinPosition = 255;

}  // namespace

// Accepts a proposed edit of the number field only while it fits kMaxPinNumberBytes bytes. The
// current text is ignored; a refusal is std::nullopt.
std::optional<std::string> CDvoDlg::NumberText(std::string_view, std::string_view proposed) {
    if (proposed.size() > kMaxPinNumberBytes) return std::nullopt;
    return std::string(proposed);
}

// An oversize number is cut to kMaxPinNumberBytes bytes rather than refused.
void CDvoDlg::SetPinNumberField(std::string cp932) {
    if (cp932.size() > kMaxPinNumberBytes) cp932.resize(kMaxPinNumberBytes);
    m_Panel.number = std::move(cp932);
}

// Returns the first pin of the viewed part at that side and position. It returns null when no part
// is shown or no pin stands there.
CPinInfo* CDvoDlg::FindPin(int side, int pos) const {
    const CPartInfo* part = m_View.GetPartInfo();
    if (!part) return nullptr;
    for (const auto& pin : part->m_Pins)
        if (pin->m_nLTRB == side && pin->m_nPos == pos) return pin.get();
    return nullptr;
}

// With no part the spin counts one block. blockMax is never below 1, even for a block count of 0
// or less, and the spin is enabled for any count other than exactly 1.
void CDvoDlg::UpdateBlockControls() {
    const CPartInfo* part = m_View.GetPartInfo();
    const int count = part ? part->m_nBlocks : 1;
    m_Panel.block = m_View.GetBlock() + 1;
    m_Panel.blockMax = std::max(1, count);
    m_Panel.spinEnabled = count != 1;
}

// Fills the per-block number buffer from the pin and shows the current block's entry. Each entry
// is a flag byte ('H' hidden, 'D' shown) followed by the number. Blocks past the pin's stored
// numbers get empty entries, and the count is clamped to 1..kBlockBufferSize so the buffer is
// never overrun.
void CDvoDlg::ShowPin(const CPinInfo* pin) {
    const CPartInfo* part = m_View.GetPartInfo();
    const int blocks = std::clamp(part ? part->m_nBlocks : 1, 1, kBlockBufferSize);
    const auto current = static_cast<std::size_t>(m_View.GetBlock());
    if (pin) {
        for (int i = 0; i < blocks; ++i) {
            const auto b = static_cast<std::size_t>(i);
            m_PinNumberBuffer[b] = b < pin->m_Numbers.size() ? pin->m_Numbers[b] : std::string();
        }
        m_Panel.name = pin->m_strName;
        const std::string& number = m_PinNumberBuffer[current];
        // For example, "H12" shows the hide box checked and the number 12; an empty entry shows
        // neither.
        m_Panel.hide = !number.empty() && number[0] == 'H';
        m_Panel.number = number.empty() ? std::string() : number.substr(1);
        SetPinShape(ShapeOfFlags(pin->m_nFlags));
    } else {
        // With no pin, every block reads "D": shown and empty.
        std::fill(m_PinNumberBuffer.begin(), m_PinNumberBuffer.begin() + blocks, "D");
        m_Panel.name.clear();
        m_Panel.number.clear();
        m_Panel.hide = false;
        SetPinShape(kShapeNone);
    }
}

void CDvoDlg::EnablePinControls(bool noPin) {
    // A pin's name, hide flag and shape are edited on block 1 only, its number on every block.
    const bool firstBlock = m_View.GetBlock() == 0;
    m_Panel.nameEnabled = !noPin && firstBlock;
    m_Panel.numberEnabled = !noPin;
    m_Panel.shapesEnabled = firstBlock && m_View.GetPartInfo() != nullptr;
}

void CDvoDlg::OnUpdatePin(int) {
    CPartInfo* part = m_View.GetPartInfo();
    if (!part) return;
    if (m_Panel.number.empty()) {
        Ask("ピン番号が入っていません。", Buttons::Ok, Icon::Exclamation);
        return;
    }
    int side;
    int pos;
    m_View.GetPinCursor(side, pos);
    CPinInfo* pin = FindPin(side, pos);
    const int shape = GetPinShape();
    // The no-pin shape on an empty position changes nothing.
    if (shape == kShapeNone && !pin) {
        m_Host.SetFocus(EWindow::View);
        return;
    }
    if (!pin) {
        // Only a new pin is checked against the highest position the files can hold.
        if (pos > kMaxPinPosition) {
            Ask("位置が 255 を超えるため、ここにピンは置けません。", Buttons::Ok,
                Icon::Exclamation);
            return;
        }
        auto created = std::make_unique<CPinInfo>();
        created->m_nLTRB = side;
        created->m_nPos = pos;
        // A new pin gets one empty number per block; a negative block count gives none.
        created->m_Numbers.assign(static_cast<std::size_t>(std::max(part->m_nBlocks, 0)), "");
        pin = created.get();
        part->m_Pins.push_back(std::move(created));
    }
    const auto current = static_cast<std::size_t>(m_View.GetBlock());
    // The panel's values go into the buffer first, so the block on screen is stored together with
    // the blocks left earlier by the spin. Only as many blocks as the pin holds are copied.
    m_PinNumberBuffer[current] = (m_Panel.hide ? "H" : "D") + m_Panel.number;
    for (std::size_t b = 0; b < pin->m_Numbers.size() && b < m_PinNumberBuffer.size(); ++b)
        pin->m_Numbers[b] = m_PinNumberBuffer[b];
    pin->m_strName = m_Panel.name;
    // The clamp keeps the index inside the six entries of kShapeFlags.
    pin->m_nFlags = kShapeFlags[std::clamp(shape, 0, 5)];
    m_View.InvalidatePin(side, pos);
    m_Data.m_bModified = 1;
    m_Host.SetFocus(EWindow::View);
}

void CDvoDlg::OnReloadPin(int) {
    if (!m_View.GetPartInfo()) return;
    int side;
    int pos;
    m_View.GetPinCursor(side, pos);
    const CPinInfo* pin = FindPin(side, pos);
    // Cancel refills the panel from the stored pin, which also drops typed numbers still held in
    // the buffer.
    SetShapeFromPin(pin == nullptr);
    EnablePinControls(pin == nullptr);
    ShowPin(pin);
    m_Host.SetFocus(EWindow::View);
}

void CDvoDlg::OnPinCursorMove() {
    int side;
    int pos;
    m_View.GetPinCursor(side, pos);
    const CPinInfo* pin = FindPin(side, pos);
    EnablePinControls(pin == nullptr);
    ShowPin(pin);
    m_Host.UpdateControls();
}

void CDvoDlg::OnBlockSpin(int position) {
    // The spin position is 1-based and the view's block 0-based. The block is read back from the
    // view after setting it, and that value indexes the buffer.
    const auto old = static_cast<std::size_t>(m_View.GetBlock());
    m_View.SetBlock(position - 1);
    const auto now = static_cast<std::size_t>(m_View.GetBlock());
    m_Panel.block = static_cast<int>(now) + 1;
    EnablePinControls(IsNoPinShape());
    if (IsNoPinShape()) {
        m_Panel.hide = false;
        m_Panel.number.clear();
    } else {
        // The typed number of the block left stays in the buffer until the update; the hide
        // box shows block 1's state, which every block's number takes.
        m_PinNumberBuffer[old] = (m_Panel.hide ? "H" : "D") + m_Panel.number;
        // For example, buffer[0] = "H3" checks the box on every block.
        m_Panel.hide = !m_PinNumberBuffer[0].empty() && m_PinNumberBuffer[0][0] == 'H';
        const std::string& entry = m_PinNumberBuffer[now];
        m_Panel.number = entry.empty() ? std::string() : entry.substr(1);
    }
    m_Host.UpdateControls();
}

void CDvoDlg::OnShape(int shape) {
    if (shape < kShapeNone || shape > kShapeShort) return;
    SetPinShape(shape);
    if (shape == kShapeNone) {
        EnablePinControls(true);
        ShowPin(nullptr);
    } else {
        // A half-grid position between two whole grid points takes a pin only on a part whose
        // pins stand on the half grid.
        int side;
        int pos;
        m_View.GetPinCursor(side, pos);
        const CPartInfo* part = m_View.GetPartInfo();
        // For example, with the half-pitch view on, position 5 on a part whose m_nHalfPitch is not
        // 1 is off the grid. The controls are then enabled as for no pin.
        const bool offGrid =
            m_View.GetHalfPitch() && (pos % 2) == 1 && !(part && part->m_nHalfPitch == 1);
        EnablePinControls(offGrid);
    }
    m_Host.UpdateControls();
}

void CDvoDlg::OnInsertPin(int) {
    CPartInfo* part = m_View.GetPartInfo();
    if (!part) return;
    int side;
    int pos;
    m_View.GetPinCursor(side, pos);
    // Every pin from the cursor on moves one position on; none may leave its side or the
    // positions the files can hold.
    const int length =
        (side == CPinInfo::kTop || side == CPinInfo::kBottom) ? part->m_nX : part->m_nY;
    // For example, a half-pitch part 10 wide on the top side gives last = 20. A pin at 20 at or
    // after the cursor stops the insert, since it would move to 21. The whole check runs before
    // any pin moves, so a refused insert leaves every pin where it was.
    const int last = std::min(part->m_nHalfPitch != 0 ? 2 * length : length, kMaxPinPosition);
    for (const auto& pin : part->m_Pins) {
        if (pin->m_nLTRB == side && pin->m_nPos >= pos && pin->m_nPos + 1 > last) {
            Ask("ピンが辺の端を越えるため、挿入できません。", Buttons::Ok, Icon::Exclamation);
            return;
        }
    }
    for (const auto& pin : part->m_Pins)
        if (pin->m_nLTRB == side && pin->m_nPos >= pos) ++pin->m_nPos;
    // The cursor's position is now empty, so the panel shows no pin.
    SetPinShape(kShapeNone);
    EnablePinControls(true);
    ShowPin(nullptr);
    m_View.InvalidatePin(side, pos);
    m_Data.m_bModified = 1;
}

void CDvoDlg::OnDeletePin(int) {
    CPartInfo* part = m_View.GetPartInfo();
    if (!part) return;
    int side;
    int pos;
    m_View.GetPinCursor(side, pos);
    auto& pins = part->m_Pins;
    // Only the first pin at the cursor is removed. The pins after it then move back one position
    // to close the gap.
    auto at = std::find_if(pins.begin(), pins.end(),
                           [&](const auto& p) { return p->m_nLTRB == side && p->m_nPos == pos; });
    if (at != pins.end()) pins.erase(at);
    for (const auto& pin : pins)
        if (pin->m_nLTRB == side && pin->m_nPos > pos) --pin->m_nPos;
    // The panel then shows whatever now stands at the cursor: the pin that followed, if there was
    // one.
    const CPinInfo* now = FindPin(side, pos);
    SetShapeFromPin(now == nullptr);
    EnablePinControls(now == nullptr);
    ShowPin(now);
    m_View.InvalidatePin(side, pos);
    m_Data.m_bModified = 1;
}
