// The kinds of the drawing stream by record type: the reader creates an empty object of the
// record's kind and lets it read its record.
//
// Record types: 0 junction, 1 entry, 2 bus, 3 wire, 4 dashed line, 5 label, 6 tag, 8 part
// (and the side-file records the part reader handles), 16 comment, 44 solid graphic line.
// Kinds built in this library are in the table of objfactory.cpp. The placed part, a kind of a
// library above this one, comes with the document's services (CPartKindHooks), since the
// document needs more of it than its creation.
#pragma once

#include <memory>
#include <string>

#include "drawing/docpartdata.h"
#include "drawing/qarnobj.h"

class CQarnDoc;

using CQarnObjCreator = std::unique_ptr<CQarnObj> (*)();

// The record type of the placed part and of the side-file records its reader takes.
inline constexpr int kPartRecordType = 8;

// A new empty object of the record type's kind; null for a type that carries no object, or
// when memory runs out.
std::unique_ptr<CQarnObj> CreateQarnObj(int recordType);
// True when the record type creates an object.
bool IsObjectRecord(int recordType);
// Registers (or replaces) the kind of a record type 0..255.
void RegisterQarnObjKind(int recordType, CQarnObjCreator creator);

// What the document needs of the placed part, a kind of a library above this one; that library
// gives them (parts/qarnpart.h: PlacedPartKind) and the program hands them to its documents
// with their services. Unset hooks leave the document's use of them out: without Create a
// part record is a record of no known kind.
struct CPartKindHooks {
    // A new empty part for a record of type 8 (parts and their side-file records).
    CQarnObjCreator Create = nullptr;
    // The area of the part's name and reference texts: the bitmap copy takes them in.
    CRect (*GetTextArea)(const CQarnObj& part) = nullptr;
    // The part data of a new document (numbering and pin-number tables), made on first use.
    std::unique_ptr<CDocPartData> (*CreateDocPartData)(CQarnDoc& doc) = nullptr;
};

// The part kind of a program whose drawings have no placed parts (a part record is then a
// record of no known kind).
inline constexpr CPartKindHooks kNoPartKind{};
