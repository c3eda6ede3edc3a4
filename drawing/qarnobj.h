// The base of every drawing object of a sheet and the owning list that holds them.
//
// Every kind answers one table of virtual operations, declared below in a fixed order that
// every kind shares (the document, the stream, the drag selection and the view call them
// without knowing the kind). Coordinates are drawing units; y grows downwards.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <utility>

#include "drawing/drawcontext.h"
#include "drawing/drawmode.h"
#include "drawing/geometry.h"

namespace platform::raster {
class DeviceContext;
}
// The byte stream of a drawing file or a clipboard block; defined with the drawing stream.
class CQarnFile;
// What a document keeps for its placed parts (drawing/docpartdata.h).
class CDocPartData;
class CDocServices;

// Kind identifiers returned by GetType. The dashed and the solid graphic line share 9.
enum : int {
    QARN_JUNC = 1,
    QARN_ENTRY = 2,
    QARN_WIRE = 3,
    QARN_LABEL = 4,
    QARN_TAG = 5,
    QARN_COMMENT = 6,
    QARN_PART = 7,
    QARN_BUS = 8,
    QARN_DASH = 9,
};

// Status bits of an object; the rest of the word is 0.
enum : int {
    OBJ_PICK_P1 = 0x10000,   // during a drag only the first end follows the move
    OBJ_PICK_P2 = 0x20000,   // ... only the second end
    OBJ_SELECTED = 0x40000,  // held in the selection or the temporary data
    OBJ_DELETED = 0x80000,   // kept in its generation only so that undo can bring it back
    OBJ_SEL_P1 = 0x50000,
    OBJ_SEL_P2 = 0x60000,
    OBJ_SEL_WHOLE = 0x70000,
};

// Capability bits returned by GetEditCaps.
enum : int {
    CAP_ATTRIBUTE = 0x10000,
    CAP_MIRROR = 0x20000,
    CAP_ROTATE = 0x40000,
};

// TestRect codes: they double as the status a drag selection gives the object.
enum : int {
    TEST_NONE = 0,
    TEST_CROSS = 0x40000,  // crosses or lies in the rect, no defining point inside
    TEST_P1 = 0x50000,     // first (or single reference) point inside
    TEST_P2 = 0x60000,     // second point inside
    TEST_BOTH = 0x70000,
};

// HitTest / HitTestArea codes: the low 16 bits are the hit weight (higher is better).
enum : int {
    HIT_BODY = 0x1000000,
    HIT_NAME = 0x2000000,
    HIT_REF = 0x4000000,
    HIT_WEIGHT_MASK = 0xFFFF,
};
// HitTestRect: the object overlaps the rect. Parts report the area bits of DrawMode instead.
constexpr std::uint32_t HITRECT_ALL = 0xFF000000u;

// HitTest mode bits.
enum : int {
    HITMODE_TEXTS = 1,  // the part reports its text areas
    HITMODE_AREA = 2,   // area test: is the point inside the object's area
};

class CQarnObj {
public:
    CQarnObj() = default;
    CQarnObj& operator=(const CQarnObj&) = delete;
    virtual ~CQarnObj() = default;

    // --- The virtual operations, in their fixed order. ---
    virtual int GetType() const = 0;
    virtual int GetEditCaps() const { return 0; }
    virtual void SetStyle(int style) { m_nStyle = style; }
    virtual void SetP1(CPoint pt) { m_ptP1 = pt; }
    virtual CPoint GetP1() const { return m_ptP1; }
    // The second point or size field; the line kinds return their second end.
    virtual CPoint GetP2() const { return m_ptSecond; }
    virtual CPoint GetRefPoint() const { return m_ptP1; }
    virtual CRect GetArea() const = 0;
    virtual bool IsValid() const { return true; }
    virtual bool Move(CSize offset);
    // mul / div is the zoom; pClip is the caller's clip rect in drawing units, or null (only
    // the part uses it); context holds the painter's switches.
    virtual void Draw(platform::raster::DeviceContext& dc, DrawMode mode, int mul, int div,
                      const CRect* pClip, const CDrawContext& context) = 0;
    virtual int TestRect(const CRect& rect) const = 0;
    virtual void Rotate() {}
    virtual void Mirror() {}
    // Mirrors about the vertical line x = a.
    virtual void MirrorAt(int a) { (void)a; }
    // Runs the kind's attribute dialog, which the services of the object's document give;
    // true when the object was changed. `partData` is what the document keeps for its placed
    // parts (null: none).
    virtual bool Attribute(CDocServices& services, CDocPartData* partData) {
        (void)services;
        (void)partData;
        return false;
    }
    // A copy of the same class with the same fields; null when it cannot be made.
    virtual std::unique_ptr<CQarnObj> Duplicate() = 0;
    virtual std::uint32_t HitTestRect(const CRect& rect, int withTexts) const = 0;
    virtual int HitTest(CPoint pt, int mode) const = 0;
    // As HitTest; mul and div are passed through from the caller. The part reports its body,
    // name and reference rects; other kinds leave them untouched.
    virtual int HitTestArea(CRect& body, CRect& name, CRect& ref, CPoint pt, int mul, int div,
                            int mode) const = 0;
    virtual int GetNodeCount() const { return 0; }
    virtual bool GetNode(int index, CPoint& pt) const {
        (void)index;
        (void)pt;
        return false;
    }
    // Record writer and reader of the drawing stream. origin is null in a drawing file; in a
    // clipboard stream the writer subtracts it and the reader adds it. recordType is the type
    // byte the document has already read.
    virtual bool WriteQX2(CQarnFile& file, const CPoint* origin) = 0;
    virtual bool ReadQX2(CQarnFile& file, int recordType, const CPoint* origin) = 0;
    // --- End of the shared table. ---

    int GetStyle() const { return m_nStyle; }
    int GetStatus() const { return m_nStatus; }
    void SetStatus(int status) { m_nStatus = status; }
    // Absolute generation index the object was taken from while selected or deleted.
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int level) { m_nLevel = level; }
    int GetLayer() const { return m_nLayer; }
    // Layers are 0..29; other values leave the layer unchanged.
    void SetLayer(int layer) {
        if (layer >= 0 && layer < 30) m_nLayer = layer;
    }
    bool IsDeleted() const { return (m_nStatus & OBJ_DELETED) != 0; }

    // 1 left of rect, 4 right, 2 above, 8 below; a point on an edge is inside.
    static int OutCode(CPoint pt, const CRect& rect);
    // Edges included.
    static bool PtInArea(CPoint pt, const CRect& rect);
    // 0 on or outside the edges, else 1..65, largest at the centre.
    static int HitWeight(CPoint pt, const CRect& rect);
    // The rects overlap, touching edges included.
    static bool IsCrossArea(const CRect& a, const CRect& b);

protected:
    CQarnObj(const CQarnObj&) = default;

    int m_nStyle = 0;
    int m_nStatus = 0;
    int m_nLevel = 0;
    CPoint m_ptP1{};
    CPoint m_ptSecond{};
    int m_nLayer = 0;
};

// An owning list of drawing objects. std::list keeps every object at its address while it
// moves between lists (splice), so references held by the drag selection stay valid.
using CQarnObjList = std::list<std::unique_ptr<CQarnObj>>;

// Creates an object without throwing: null when memory runs out, as Duplicate promises.
template <class T, class... Args>
std::unique_ptr<T> NewQarnObj(Args&&... args) {
    return std::unique_ptr<T>(new (std::nothrow) T(std::forward<Args>(args)...));
}

// c × mul / div, truncating toward zero: the scaling of every Draw.
inline int ScaleCoord(int c, int mul, int div) {
    return static_cast<int>(static_cast<std::int64_t>(c) * mul / div);
}
