// The sample drawing of a fresh program folder ("DRW/sample.drw"), written through the drawing
// model from a checked-in description of the circuit.
//
// The description is plain text, one statement a line, "#" starting a comment. Coordinates are
// drawing units; pages are the drawing's pages 1 to 30.
//
//   sheet N                          standard sheet size 0 to 4
//   page N                           the page of the statements that follow
//   part NAME REF X Y [rot R] [mirror] [block B] [edited] [value TEXT] [name DX DY] [ref DX DY]
//                                    library part NAME with reference REF ("-" for none) and
//                                    the bottom-right corner of its body at (X, Y), turned R
//                                    quarter turns, block B (1 for the first gate); the name
//                                    text is TEXT, else the library name; name and ref move
//                                    the two texts (offsets from the corner)
//   wire X1 Y1 X2 Y2 [X3 Y3 ...]     one wire per stretch between consecutive points
//   junction X Y
//   tag X Y TEXT [style S]           signal tag, its left connection point at (X, Y)
//   label X Y TEXT                   net label on a wire
//
// Every object is placed as the editing view places it, one after the other: a part is bound
// and numbered, floats and is fixed, so the numbering tables end as the editor leaves them. The
// reference and block the numbering gives must be REF and B, unless the part is marked
// "edited" (its reference set afterwards in the attribute dialog).
//
// Before the drawing is written its connections are checked as the drawing check would see
// them: every pin of a part meets a wire end, a power symbol's pin or a tag; every wire end
// meets a pin, another wire end, a junction or a tag; no pin lies inside a wire; every junction
// sits where wires meet. A description that breaks one of these is refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CDocServices;
class CQarnDoc;

struct CSampleStatement {
    std::vector<std::string> m_Tokens;
    int m_nPage = 1;
    std::string m_strWhere;  // "file:line"
};

struct CSampleDescription {
    int m_nSheet = 1;
    std::vector<CSampleStatement> m_Statements;
};

bool ReadSampleDescription(const std::string& path, CSampleDescription& desc, std::string& error);

// Fills the empty document from the description; the parts are bound to the libraries loaded
// in the editor's library table and numbered by the document's numbering.
bool BuildSampleDrawing(const CSampleDescription& desc, CQarnDoc& doc, std::string& error);

// A scratch program folder for the tools, removed again with everything in it: the editor's
// library table holds the ten libraries of `libFolder` (listed in its own settings file), and
// the side files that loading and saving drawings leave behind stay out of the way. Messages
// of the drawing model (of the library load and of the drawings made with Services()) are
// collected.
class CScratchProgramFolder {
public:
    explicit CScratchProgramFolder(const std::string& libFolder);
    ~CScratchProgramFolder();
    CScratchProgramFolder(const CScratchProgramFolder&) = delete;
    CScratchProgramFolder& operator=(const CScratchProgramFolder&) = delete;

    // The libraries loaded; else `error` says why not.
    bool IsReady(std::string& error) const;
    const std::vector<std::string>& Messages() const;
    // The services of the drawings made here: the placed part and the collected messages;
    // otherwise those of a program without windows.
    CDocServices& Services();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Loads the ten libraries of `libFolder` in a scratch program folder, builds the drawing and
// saves it as `outPath` (a drawing file as the editor saves it).
bool WriteSampleDrawing(const std::string& libFolder, const std::string& descPath,
                        const std::string& outPath, std::string& error);
