// The net tools' drawing objects: reduced forms of the editor's drawing objects, holding only
// what the net builder and the drawing check read. Coordinates are drawing units (y grows
// downwards); pages of "tmp.drw" are stacked 5000 units apart in y, so they need 32 bits.
// Texts are CP932 bytes as stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nettools/core/partlib.h"

namespace nettools {

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

// Kind ids returned by GetType.
enum EObjType {
    kJunc = 1,
    kEntry = 2,
    kWire = 3,
    kLabel = 4,
    kTag = 5,
    kComment = 6,
    kPart = 7,
    kBus = 8,
    kDash = 9,
};

class CQarnObj {
public:
    virtual ~CQarnObj() = default;
    virtual int GetType() const = 0;
    void SetStyle(int style) { m_style = style; }
    int GetStyle() const { return m_style; }
    void SetP1(CPoint p) { m_p1 = p; }
    CPoint GetP1() const { return m_p1; }
    // Connection points that the net builder asks for: a part's pin ends, a tag's two ends.
    virtual int GetNodeCount() const { return 0; }
    virtual bool GetNode(int, CPoint&) const { return false; }

    std::uint32_t m_status = 0;

protected:
    int m_style = 0;
    CPoint m_p1;
};

class CQarnLine : public CQarnObj {
public:
    CPoint GetP2() const { return m_p2; }
    // Sets p2 and orders the ends: a horizontal line runs left to right, a vertical one
    // top to bottom; a slanted line keeps its ends.
    void SetP2(CPoint q);
    // The ends as stored, with the same ordering rule (used by the readers).
    void SetEnds(CPoint p1, CPoint p2) {
        m_p1 = p1;
        SetP2(p2);
    }

    // Names that reach the line (net naming); in the order appended, repetitions kept.
    std::vector<std::string> m_names;

protected:
    CPoint m_p2;
};

class CQarnJunc final : public CQarnObj {
public:
    int GetType() const override { return kJunc; }
};

// style = entry direction 0 to 3
class CQarnEntry final : public CQarnObj {
public:
    int GetType() const override { return kEntry; }
    // The entry's other end, one grid step up and to the side: (x + 10, y - 10) for the
    // directions 0 and 2, else (x - 10, y - 10).
    CPoint GetFarEnd() const {
        const int dx = (m_style == 0 || m_style == 2) ? 10 : -10;
        return CPoint{m_p1.x + dx, m_p1.y - 10};
    }
};

class CQarnBus final : public CQarnLine {
public:
    int GetType() const override { return kBus; }
};

class CQarnDash final : public CQarnLine {
public:
    int GetType() const override { return kDash; }
};

class CQarnWire final : public CQarnLine {
public:
    int GetType() const override { return kWire; }
    // Cuts a horizontal or vertical wire at a point strictly between its ends: this wire ends
    // at q and the returned wire runs on from q. None in every other case.
    std::unique_ptr<CQarnWire> DivideAt(CPoint q);
};

// style = 1 for a vertical label
class CQarnLabel final : public CQarnObj {
public:
    int GetType() const override { return kLabel; }
    const std::string& GetText() const { return m_text; }
    bool IsVertical() const { return m_style == 1; }
    std::string m_text;
};

class CQarnTag final : public CQarnObj {
public:
    int GetType() const override { return kTag; }
    const std::string& GetText() const { return m_text; }
    // Node 0 is p1; node 1 lies to the right by a width that grows with the text.
    int GetNodeCount() const override { return 2; }
    bool GetNode(int index, CPoint& q) const override;
    std::string m_text;
};

class CQarnComment final : public CQarnObj {
public:
    int GetType() const override { return kComment; }
};

// Status bit of a part whose library entry was not found.
constexpr std::uint32_t kPartIndexMissing = 0x80000;

class CQarnPart final : public CQarnObj {
public:
    int GetType() const override { return kPart; }
    // p1 is the body's corner with the largest x and y.
    int GetNodeCount() const override { return m_index ? m_index->GetPinCount() : 0; }
    bool GetNode(int index, CPoint& q) const override;
    // The end point of a pin (status word) after rotation and mirroring, and its side.
    void GetPinEnd(std::uint32_t status, CPoint& q, int* side = nullptr) const;

    const CPartIndex* GetPartIndex() const { return m_index; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetRef() const { return m_ref; }
    int GetBlock() const { return m_block; }
    const std::string* GetPinName(int pin) const {
        return m_index ? m_index->GetPinName(pin) : nullptr;
    }
    const std::string* GetPinNumText(int pin, int block) const {
        return m_index ? m_index->GetPinNum(pin, block) : nullptr;
    }

    const CPartIndex* m_index = nullptr;
    int m_width = 0;  // drawing units, as rotated
    int m_height = 0;
    int m_pinPitch = 10;
    std::string m_name;  // at most 50 bytes
    std::string m_ref;   // at most 16 bytes
    int m_block = 0;
    bool m_mirrored = false;
    int m_rotation = 0;  // quarter turns
};

}  // namespace nettools
