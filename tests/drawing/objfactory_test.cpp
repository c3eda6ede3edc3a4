/*
 * Checks how record type numbers map to drawing objects. Each known type gives a new object of its
 * class with zero points, status and layer; types that carry no object give null and fail
 * IsObjectRecord. A kind can be registered for a further type and removed again by registering
 * null.
 */
#include "drawing/objfactory.h"

#include <gtest/gtest.h>

#include "drawing/qarnbus.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnwire.h"

namespace {

// Checks the class, not the kind code: types 4 and 44 both report QARN_DASH but make different
// classes.
template <class T>
bool Is(const std::unique_ptr<CQarnObj>& p) {
    return dynamic_cast<const T*>(p.get()) != nullptr;
}

TEST(ObjFactory, RecordTypesMakeTheirKinds) {
    struct Case {
        int type;
        int kind;
        bool (*is)(const std::unique_ptr<CQarnObj>&);
    } cases[] = {
        {0, QARN_JUNC, &Is<CQarnJunc>}, {1, QARN_ENTRY, &Is<CQarnEntry>},
        {2, QARN_BUS, &Is<CQarnBus>},   {3, QARN_WIRE, &Is<CQarnWire>},
        {4, QARN_DASH, &Is<CQarnDash>}, {44, QARN_DASH, &Is<CQarnDash2>},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQarnObj> obj = CreateQarnObj(c.type);
        ASSERT_TRUE(obj) << c.type;
        EXPECT_EQ(obj->GetType(), c.kind);
        EXPECT_TRUE(c.is(obj)) << c.type;
        EXPECT_EQ(obj->GetP1(), (CPoint{0, 0}));
        EXPECT_EQ(obj->GetP2(), (CPoint{0, 0}));
        EXPECT_EQ(obj->GetStatus(), 0);
        EXPECT_EQ(obj->GetLayer(), 0);
    }
    // Types that carry no object: the section bytes, the end byte, out of range.
    for (int type : {7, 9, 0x68, 0xFF, -1, 256}) {
        EXPECT_FALSE(IsObjectRecord(type)) << type;
        EXPECT_EQ(CreateQarnObj(type), nullptr) << type;
    }
}

TEST(ObjFactory, KindsFromOtherLibrariesRegisterTheirRecordType) {
    // Type 200 must start unregistered, or the checks after it would prove nothing.
    ASSERT_FALSE(IsObjectRecord(200));
    RegisterQarnObjKind(200, []() -> std::unique_ptr<CQarnObj> { return NewQarnObj<CQarnWire>(); });
    EXPECT_TRUE(IsObjectRecord(200));
    EXPECT_EQ(CreateQarnObj(200)->GetType(), QARN_WIRE);
    // Registration is global, so clearing it leaves type 200 free for other tests.
    RegisterQarnObjKind(200, nullptr);
    EXPECT_FALSE(IsObjectRecord(200));
}

}  // namespace
