// The commands of a drawing as a document: close (asking about changes) and save (asking for a
// name when it has none). One instance per drawing window, routed after the view.
#pragma once

#include "platform/interaction/commandtarget.h"

class CEditorDoc;
class CQarnApp;

class CDocCommands : public CCommandTarget {
public:
    CDocCommands(CQarnApp& app, CEditorDoc& doc) : m_app(app), m_doc(doc) {}

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI&) override { return false; }
    bool HasHandler(int id) const override;

private:
    CQarnApp& m_app;
    CEditorDoc& m_doc;
};
