#include "drawing/docservices.h"

#include <cstdio>

bool CStandardDocServices::AskSaveWithoutMissingParts(const std::string& utf8Text) {
    std::fprintf(stderr, "message: %s\n", utf8Text.c_str());
    return false;  // the box's default button: No
}
