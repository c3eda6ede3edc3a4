// `oneshotform`: the message box of a one-shot program whose job failed (oneshotform.h).
// Started by that program, never by the user, and waited for by nobody; ends with 1, the exit
// code of the failed job, once the box is closed.
//
//   oneshotform <caption> <message>
#include <cstdio>
#include <string>

#include "smalltools/common/oneshot.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: oneshotform <caption> <message>\n");
        return 2;
    }
    const std::string caption = argv[1];
    const std::string message = argv[2];
    // Qt sees only the program's name: the message is no option of Qt's.
    int qtArgc = 1;
    return smalltools::RunOneShot(qtArgc, argv, caption, [&message] { return message; });
}
