// The clipboard as the editor pastes it: the bytes as a block of the private drawing format and
// as plain text, pasted as comments, labels and tags. What a paste of drawing data floats is
// drawn, copied and pasted again: the copy must paste back undamaged.
#include <cstdint>
#include <vector>

#include "drawing/qarnclip.h"
#include "tests/fuzz/fuzzdrawing.h"

namespace {

platform::CMemoryClipboard& Clipboard() {
    return fuzz::Services().m_clipboard;
}

// What the paste and copy commands call.
bool PasteCommand(CQarnDoc& doc, int kind) {
    return doc.Paste(CPoint{200, 100}, kind);
}

bool CopyCommand(CQarnDoc& doc) {
    return doc.Copy(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SetUpEditor();
    RegisterQarnClipboardFormat(Clipboard());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    {
        Clipboard().Empty();
        Clipboard().SetData(RegisterQarnClipboardFormat(Clipboard()), bytes);
        CQarnDoc doc(fuzz::Services());
        if (PasteCommand(doc, 0)) {
            fuzz::DrawAll(doc.GetTmpList());
            if (CopyCommand(doc)) {
                CQarnDoc again(fuzz::Services());
                fuzz::Services().m_strLast.clear();
                PasteCommand(again, 0);
                if (!fuzz::Services().m_strLast.empty())
                    fuzz::Fail("a copy of pasted data does not paste back: " +
                               fuzz::Services().m_strLast);
            }
        }
    }
    for (const int kind : {0, 4, 5}) {
        Clipboard().Empty();
        Clipboard().SetData(platform::kClipFormatText, bytes);
        CQarnDoc doc(fuzz::Services());
        if (PasteCommand(doc, kind)) fuzz::DrawAll(doc.GetTmpList());
    }
    return 0;
}
