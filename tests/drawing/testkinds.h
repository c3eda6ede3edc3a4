// Small drawing-object kinds for the document tests: a box with a configurable kind, size,
// connection points, attribute change and failing copy, and a wire whose copies cannot be
// made. Each counts its living instances so a test can see what was destroyed.
#pragma once

#include <memory>
#include <vector>

#include "drawing/qarnwire.h"

struct CLiveCount {
    static inline int alive = 0;
};

// A rectangle of w × h units at p1 (top-left). Its point hit test gives HitWeight like a
// label; its rect tests take the whole object.
class CTestBox : public CQarnObj, CLiveCount {
public:
    CTestBox(CPoint p, int w, int h, int kind = QARN_LABEL) : m_w(w), m_h(h), m_kind(kind) {
        m_ptP1 = p;
        ++alive;
    }
    CTestBox(const CTestBox& o)
        : CQarnObj(o),
          CLiveCount(),
          m_w(o.m_w),
          m_h(o.m_h),
          m_kind(o.m_kind),
          m_caps(o.m_caps),
          m_nodes(o.m_nodes),
          m_failDuplicate(o.m_failDuplicate) {
        ++alive;
    }
    ~CTestBox() override { --alive; }

    int GetType() const override { return m_kind; }
    int GetEditCaps() const override { return m_caps; }
    CRect GetArea() const override {
        return CRect{m_ptP1.x, m_ptP1.y, m_ptP1.x + m_w, m_ptP1.y + m_h};
    }
    void Draw(platform::raster::DeviceContext&, DrawMode, int, int, const CRect*,
              const CDrawContext&) override {}
    int TestRect(const CRect& r) const override {
        return IsCrossArea(GetArea(), r) ? TEST_BOTH : 0;
    }
    // Lengthens the box by 40 units, as a longer text would.
    bool Attribute(CDocServices&, CDocPartData*) override {
        m_w += 40;
        return true;
    }
    std::unique_ptr<CQarnObj> Duplicate() override {
        if (m_failDuplicate) return nullptr;
        return std::make_unique<CTestBox>(*this);
    }
    std::uint32_t HitTestRect(const CRect& r, int) const override {
        return IsCrossArea(GetArea(), r) ? HITRECT_ALL : 0;
    }
    int HitTest(CPoint pt, int) const override {
        const int w = HitWeight(pt, GetArea());
        return w ? HIT_BODY | w : 0;
    }
    int HitTestArea(CRect&, CRect&, CRect&, CPoint pt, int, int, int mode) const override {
        return HitTest(pt, mode);
    }
    // Connection points relative to p1.
    int GetNodeCount() const override { return static_cast<int>(m_nodes.size()); }
    bool GetNode(int i, CPoint& pt) const override {
        if (i < 0 || i >= GetNodeCount()) return false;
        pt = m_ptP1 + m_nodes[i];
        return true;
    }
    bool WriteQX2(CQarnFile&, const CPoint*) override { return false; }
    bool ReadQX2(CQarnFile&, int, const CPoint*) override { return false; }

    int m_w, m_h, m_kind;
    int m_caps = 0;
    std::vector<CPoint> m_nodes;
    bool m_failDuplicate = false;
};

// A wire that counts itself; its copies are counted wires too.
class CCountedWire : public CQarnWire, CLiveCount {
public:
    CCountedWire(CPoint a, CPoint b) {
        SetP1(a);
        SetP2(b);
        ++alive;
    }
    CCountedWire(const CCountedWire& o) : CQarnWire(o), CLiveCount() { ++alive; }
    ~CCountedWire() override { --alive; }
    std::unique_ptr<CQarnObj> Duplicate() override { return std::make_unique<CCountedWire>(*this); }
};

// A wire whose copies cannot be made: cutting it for a drag fails.
class CFailingWire : public CQarnWire {
public:
    CFailingWire(CPoint a, CPoint b) {
        SetP1(a);
        SetP2(b);
    }
    std::unique_ptr<CQarnObj> Duplicate() override { return nullptr; }
};
