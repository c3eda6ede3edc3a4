// The editor's side of the drawing harnesses: a program folder with the library of the fixtures
// loaded into the editor's library table, the documents' services (the placed part as record
// type 8, quiet stand-ins for the messages and questions, a clipboard in memory), and drawing
// what was read.
#pragma once

#include <string>
#include <string_view>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "parts/qarnpart.h"
#include "platform/profile/profile.h"
#include "platform/raster/bitmaps.h"
#include "platform/raster/devicecontext.h"
#include "tests/fuzz/fuzzsupport.h"

namespace fuzz {

// The services of every document of a run: the placed part; the last message kept; a save that
// would leave out missing parts goes ahead; every attribute dialog cancelled; a clipboard in
// memory.
class CQuietServices : public CDocServices, private CDocMessageSink {
public:
    CDocMessageSink& Messages() override { return *this; }
    bool AskSaveWithoutMissingParts(const std::string&) override { return true; }
    CAttributeDialogs& AttributeDialogs() override { return m_cancelAll; }
    platform::CClipboard& Clipboard() override { return m_clipboard; }
    const CPartKindHooks& PartKind() const override { return PlacedPartKind(); }

    std::string m_strLast;
    platform::CMemoryClipboard m_clipboard;

private:
    void ShowMessage(std::string_view text) override { m_strLast = text; }
    CAttributeDialogs m_cancelAll;
};

inline CQuietServices& Services() {
    static CQuietServices services;
    return services;
}

// The library whose parts (IC1, IC2, R) the seeds place: the fixtures' small text library.
inline std::string LibraryPath() {
    return std::string(TEBRIX_FIXTURES) + "/libstore/small.LB3";
}

// Once per run: the program folder and the library table.
inline void SetUpEditor() {
    const std::string& folder = ProgramFolder();
    PutFile("libdone.lib", "");
    PutFile("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + LibraryPath() + "\r\n");
    platform::Profile profile(folder + "Tebrix_Drafter.INI");
    if (LoadLibraries(nullptr, profile) != 1) Fail("the fixture library does not load");
}

// Draws every object of the list as the view does: on screen at full size and zoomed out, and
// as the exclusive-or image, into a small surface whose clip takes in part of the sheet.
inline void DrawAll(CQarnObjList& list) {
    using namespace platform::raster;
    PixelBuffer screen(160, 120);
    DeviceContext dc(screen);
    dc.SetWindowOrigin(Point{-20, -20});
    const CRect clip{0, 0, 140, 100};
    for (const auto& [mode, mul, div] :
         {std::tuple{DRAW_SCREEN, 1, 1}, std::tuple{DRAW_XOR, 1, 1}, std::tuple{DRAW_SCREEN, 1, 4},
          std::tuple{DRAW_XOR, 2, 1}}) {
        for (const auto& obj : list)
            if (!obj->IsDeleted()) obj->Draw(dc, mode, mul, div, &clip, CDrawContext{});
    }
}

}  // namespace fuzz
