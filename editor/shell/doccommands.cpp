/*
 * Carries out close and save of one drawing by handing its document to the application.
 */
#include "editor/shell/doccommands.h"

#include "editor/shell/commandids.h"
#include "editor/shell/qarnapp.h"

bool CDocCommands::HasHandler(int id) const {
    return id == ids::ID_FILE_CLOSE || id == ids::ID_FILE_SAVE;
}

bool CDocCommands::OnCommand(int id) {
    switch (id) {
        case ids::ID_FILE_CLOSE:
            // The window and this target go with the drawing.
            m_app.CloseDocument(m_doc);
            return true;
        case ids::ID_FILE_SAVE:
            m_app.DoFileSave(m_doc);
            return true;
        default:
            // Returning false tells the routing this target did not take the command.
            return false;
    }
}
