/*
 * Starts the missing-part viewer and gives the windowless answer to the save question.
 */
#include "drawing/docservices.h"

#include <cstdio>

#include "platform/fs/programnames.h"
#include "platform/process/process.h"

void CDocServices::ShowMissingPartList(const std::string& path) {
    (void)platform::process::StartInProgramFolder(kReportProgram, {path});
}

bool CStandardDocServices::AskSaveWithoutMissingParts(const std::string& utf8Text) {
    // Writes the same "message: " line as StandardErrorMessages, then answers No, which refuses
    // the save.
    std::fprintf(stderr, "message: %s\n", utf8Text.c_str());
    return false;  // the box's default button: No
}
