/*
 * Holds the installed handler for the pre-save part question and supplies its default. Until
 * SetPartQuestions installs another handler, the default answers every question No after printing
 * the text to standard error.
 */
#include "parts/partquestions.h"

#include <cstdio>
#include <string>

namespace {

void ToStandardError(const std::string& utf8Text) {
    std::fprintf(stderr, "message: %s\n", utf8Text.c_str());
}

CPartQuestions g_defaultQuestions;
// Starts out pointing at the default, so GetPartQuestions never needs a null check.
CPartQuestions* g_pQuestions = &g_defaultQuestions;

}  // namespace

bool CPartQuestions::AskSaveWithoutMissingParts(const std::string& utf8Text) {
    ToStandardError(utf8Text);
    return false;  // the box's default button: No
}

CPartQuestions& GetPartQuestions() {
    return *g_pQuestions;
}

void SetPartQuestions(CPartQuestions* questions) {
    // Null restores the default, which keeps GetPartQuestions never null.
    g_pQuestions = questions ? questions : &g_defaultQuestions;
}

std::string MissingPartsQuestion(int count) {
    return "ライブラリに見つからない部品が " + std::to_string(count) +
           " 個あり、図面に読み込まれていません。このまま保存すると、これらの部品は失われます。"
           "保存しますか？";
}
