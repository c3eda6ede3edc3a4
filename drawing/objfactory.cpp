/*
 * Maps stream record types 0..255 to creators of empty objects through one process-wide table of
 * function pointers, filled with the built-in kinds on first use; CreateQarnObj and IsObjectRecord
 * read it, and RegisterQarnObjKind overwrites a slot.
 */
#include "drawing/objfactory.h"

#include <array>

#include "drawing/qarnbus.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndash.h"
#include "drawing/qarndash2.h"
#include "drawing/qarnentr.h"
#include "drawing/qarnjunc.h"
#include "drawing/qarnlbl.h"
#include "drawing/qarntag.h"
#include "drawing/qarnwire.h"

namespace {

template <class T>
std::unique_ptr<CQarnObj> Create() {
    return NewQarnObj<T>();
}

// One table for the process: the kinds are those of the stream format, the same for every
// document (RegisterQarnObjKind replaces one).
std::array<CQarnObjCreator, 256>& Table() {
    // Built once, on the first call of any function here; unlisted slots, such as 8, stay null
    // until a kind is registered for them.
    static std::array<CQarnObjCreator, 256> table = [] {
        std::array<CQarnObjCreator, 256> t{};
        t[0] = &Create<CQarnJunc>;
        t[1] = &Create<CQarnEntry>;
        t[2] = &Create<CQarnBus>;
        t[3] = &Create<CQarnWire>;
        t[4] = &Create<CQarnDash>;
        t[5] = &Create<CQarnLabel>;
        t[6] = &Create<CQarnTag>;
        t[16] = &Create<CQarnComment>;
        t[44] = &Create<CQarnDash2>;
        return t;
    }();
    return table;
}

}  // namespace

std::unique_ptr<CQarnObj> CreateQarnObj(int recordType) {
    // The range check keeps a negative or too large type from indexing the table.
    if (!IsObjectRecord(recordType)) return nullptr;
    return Table()[recordType]();
}

bool IsObjectRecord(int recordType) {
    return recordType >= 0 && recordType < 256 && Table()[recordType] != nullptr;
}

void RegisterQarnObjKind(int recordType, CQarnObjCreator creator) {
    if (recordType >= 0 && recordType < 256) Table()[recordType] = creator;
}
