// The question of the part records to the user before a save. The editor implements this
// interface with its message box and installs it at start-up; without one (tests, programs
// without windows) the text goes to standard error as "message: <text>" and the question gets
// its box's default answer, as an unattended box would.
#pragma once

#include <string>

class CPartQuestions {
public:
    virtual ~CPartQuestions() = default;

    // Yes/No, exclamation icon, default No: parts of the drawing could not be bound to a
    // library entry when it was opened, and a save would leave them out. True saves anyway.
    virtual bool AskSaveWithoutMissingParts(const std::string& utf8Text);
};

// The installed implementation; never null.
CPartQuestions& GetPartQuestions();
// Installs the editor's implementation (not owned; null goes back to the default).
void SetPartQuestions(CPartQuestions* questions);

// The question text for `count` parts that a save would leave out (UTF-8).
std::string MissingPartsQuestion(int count);
