"""The self-test's tree: laid out as the suite's, with a page of its own, and the faults that the
check must catch in it, one at a time.

A probe is (what the fault is, the lines it adds, what the checker must print): the lines are
added at the end of the files named (a file is made if need be; "ARCHITECTURE.md" adds a row to
the layer table, "ARCHITECTURE.md#state" one to the table of process-wide state), and one line
of the checker's output must hold the text given, or every text of a tuple.
"""

from pathlib import Path

FIXTURE_PAGE = """\
<!-- layers: -->
| folder | holds | may use | Qt |
|---|---|---|---|
| `base` | plain code | | no |
| `paint` | pictures through Qt's GUI module | `base` | Gui |
| `logic` | logic on pictures | `paint` `base` | no |
| `ui` | windows | `base` | Widgets |
| `quiet` | a program without Qt | `logic` `ui` `base` | no |
| `shows` | programs with windows | `logic` `ui` `base` | Widgets |
<!-- end of layers -->

<!-- process-wide state: read by scripts/check-layers with the declarations of base/globals.h -->
| where | what | why |
|---|---|---|
| `paint/paint.cpp` `Cache` | the pictures made so far | one cache for the process |
| `logic/logic.cpp` `s_runs`, `s_total` | how often the logic ran | counted for the process |
| `ui/ui.cpp`, `ui/plainpart.cpp` `Place` | where the windows were left | for the session |
<!-- end of process-wide state -->
"""

FIXTURE = {
    "ARCHITECTURE.md": FIXTURE_PAGE,
    "CMakeLists.txt": """\
cmake_minimum_required(VERSION 3.25)
project(LayersFixture LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network)
foreach(dir base paint logic ui quiet shows tests)
  add_subdirectory(${dir})
endforeach()
""",
    "base/CMakeLists.txt": "add_library(base STATIC base.cpp globals.cpp)\n",
    "base/base.h": "#pragma once\n#include <string>\n"
    "// Not variables: a prototype with default arguments, a constant, a declaration.\n"
    'std::string Name(const std::string& s = "x", int* n = nullptr);\n'
    "extern const int kLimit;\n",
    "base/base.cpp": '#include "base/base.h"\n#include "base.h"\n#include <vector>\n'
    "/* A comment is no include:\n#include <QWidget>\n*/\n"
    'const char* const kText = R"(\n#include <QWidget>\n)";\n'
    'const std::string kName = "name";\nconstexpr int kLimit = 3;\n',
    "base/globals.h": "#pragma once\n#include <string>\n"
    "extern int g_count;\nextern std::string g_name;\nextern const int g_max;\n",
    "base/globals.cpp": '#include "base/globals.h"\n'
    "int g_count = 0;\nstd::string g_name;\nconst int g_max = 3;\n",
    "paint/CMakeLists.txt": "add_library(paint STATIC paint.cpp)\n"
    "target_link_libraries(paint PUBLIC base Qt6::Gui)\n",
    "paint/paint.h": '#pragma once\n#include "base/base.h"\n',
    "paint/qtpaint.h": "#pragma once\n#include <QImage>\n",
    "paint/deep.h": '#pragma once\n#include "qtpaint.h"\n',
    "paint/paint.cpp": '#include "paint/paint.h"\n#include <QImage>\n#include <QtGui/QPainter>\n'
    "#include <qstring.h>\n"
    "QImage& Cache() {\n    static QImage cache;\n    static const QString kTitle = "
    '"t";\n    return cache;\n}\n'
    "static int Helper(int a);\nstatic constexpr int kSize = 4;\n",
    "logic/CMakeLists.txt": "add_library(logic STATIC logic.cpp)\n"
    "target_link_libraries(logic PUBLIC paint base)\n",
    "logic/logic.h": '#pragma once\n#include "../paint/paint.h"\n'
    "struct CCounter {\n    static int s_total;\n    static const int kMax = 3;\n"
    "    static int Total();\n    int m_count = 0;\n};\n",
    "logic/logic.cpp": '#include "logic/logic.h"\n#include "logic.moc"\n#include <base/base.h>\n'
    "namespace {\nint s_runs = 0;\n}\nint CCounter::s_total = 0;\n",
    "ui/CMakeLists.txt": "add_library(ui STATIC ui.cpp)\n"
    "add_library(plainpart STATIC plainpart.cpp)\n"
    "target_link_libraries(ui PUBLIC base Qt6::Widgets)\n"
    "target_link_libraries(plainpart PUBLIC base)\n",
    "ui/ui.h": "#pragma once\n#include <QWidget>\n",
    "ui/ui.cpp": '#include "ui/ui.h"\n#include <QtWidgets/QApplication>\n'
    "QPoint& Place() {\n    static QPoint place;\n    return place;\n}\n",
    "ui/plainpart.cpp": '#include "base/base.h"\n'
    "int& Place() {\n    static int place = 0;\n    return place;\n}\n",
    "quiet/CMakeLists.txt": "add_executable(quiet main.cpp)\n"
    "target_link_libraries(quiet PRIVATE plainpart)\n",
    "quiet/main.cpp": '#include "base/base.h"\nint main() { return 0; }\n',
    "shows/CMakeLists.txt": "add_executable(shows main.cpp)\n"
    "target_link_libraries(shows PRIVATE logic ui Qt6::PrintSupport)\n",
    "shows/main.cpp": '#include "logic/logic.h"\n#include "ui/ui.h"\n#include <QPrinter>\n'
    "int main() { return 0; }\n",
    "tests/CMakeLists.txt": "add_executable(anything anything.cpp)\n"
    "target_link_libraries(anything PRIVATE logic ui Qt6::Widgets Qt6::Network)\n",
    "tests/anything.cpp": '#include "shows/main.cpp"\n#include <QWidget>\nint g_testRuns = 0;\n',
}

UNLISTED = "is process-wide state that neither base/globals.h declares nor ARCHITECTURE.md lists"

PROBES = [
    # Includes
    ("a Gui folder includes <QWidget>", {"paint/paint.cpp": "#include <QWidget>"},
     "paint/paint.cpp: includes <QWidget> (QtWidgets)"),
    ("a Gui folder includes <QtWidgets/QApplication>",
     {"paint/paint.h": "#include <QtWidgets/QApplication>"},
     "paint/paint.h: includes <QtWidgets/QApplication> (QtWidgets)"),
    ("a Gui folder includes <QPrinter>", {"paint/paint.cpp": "#include <QPrinter>"},
     "includes <QPrinter> (QtPrintSupport)"),
    ("a Gui folder includes <QTcpSocket>", {"paint/paint.cpp": "#include <QTcpSocket>"},
     "includes <QTcpSocket> (QtNetwork)"),
    ("a Qt-free folder includes <qstring.h>", {"logic/logic.cpp": "#include <qstring.h>"},
     "logic/logic.cpp: includes <qstring.h> (QtCore)"),
    ("a Qt-free folder includes <QtCore/QString>", {"base/base.h": "#include <QtCore/QString>"},
     "base/base.h: includes <QtCore/QString> (QtCore)"),
    ("a Qt-free folder includes <QString>", {"base/base.cpp": "  #  include <QString>"},
     "base/base.cpp: includes <QString> (QtCore)"),
    ("a Qt-free folder includes \"QString\"", {"logic/logic.h": '#include "QString"'},
     'logic/logic.h: includes "QString" (QtCore)'),
    ("an include through ..", {"logic/logic.cpp": '#include "paint/../ui/ui.h"'},
     'logic/logic.cpp: includes "paint/../ui/ui.h" (ui/ui.h): logic may not use ui'),
    ("an include beside the including file", {"logic/logic.h": '#include "../ui/ui.h"'},
     'logic/logic.h: includes "../ui/ui.h" (ui/ui.h): logic may not use ui'),
    ("an angle-bracket include of the tree", {"base/base.cpp": "#include <paint/paint.h>"},
     "base/base.cpp: includes <paint/paint.h> (paint/paint.h): base may not use paint"),
    ("an include of a folder not named", {"ui/ui.cpp": '#include "logic/logic.h"'},
     "ui may not use logic"),
    ("an include of the tests' code", {"logic/logic.cpp": '#include "tests/anything.cpp"'},
     'logic/logic.cpp: includes "tests/anything.cpp" (tests/anything.cpp): logic may not use '
     "tests"),
    ("an include that a macro names", {"logic/logic.cpp": "#define H <QWidget>\n#include H"},
     ("logic/logic.cpp: includes H (line ", "), which is not a literal path")),
    ("an include found through a header search path",
     {"logic/CMakeLists.txt": "target_include_directories(logic PRIVATE ${CMAKE_SOURCE_DIR}/ui)",
      "logic/logic.cpp": '#include "ui.h"'},
     'logic/logic.cpp: includes "ui.h" (ui/ui.h): logic may not use ui'),
    ("Qt reached through a header of a folder that may be used",
     {"logic/logic.cpp": '#include "paint/qtpaint.h"'},
     'logic/logic.cpp: includes <QImage> (QtGui) through "paint/qtpaint.h": logic is "Qt: no"'),
    ("Qt reached two headers down", {"logic/logic.h": '#include "paint/deep.h"'},
     'logic/logic.h: includes <QImage> (QtGui) through "paint/deep.h" -> "paint/qtpaint.h"'),
    # Links
    ("a Qt-free folder links Qt6::Gui",
     {"logic/CMakeLists.txt": "target_link_libraries(logic PRIVATE Qt6::Gui)"},
     'logic/CMakeLists.txt: logic links Qt6::Gui: logic is "Qt: no"'),
    ("a Qt-free folder links Qt6::Core under a condition",
     {"base/CMakeLists.txt": "target_link_libraries(base PUBLIC $<$<BOOL:1>:Qt6::Core>)"},
     'base/CMakeLists.txt: base links Qt6::Core: base is "Qt: no"'),
    ("a Qt-free folder hands Qt6::Widgets to its users",
     {"logic/CMakeLists.txt": "target_link_libraries(logic INTERFACE Qt6::Widgets)"},
     "logic/CMakeLists.txt: logic links Qt6::Widgets for its users (INTERFACE_LINK_LIBRARIES): "
     'logic is "Qt: no"'),
    ("a Qt-free folder links Qt through a link option",
     {"base/CMakeLists.txt": "target_link_options(base PRIVATE -lQt6Core)"},
     'base/CMakeLists.txt: base links -lQt6Core (LINK_OPTIONS): base is "Qt: no"'),
    ("a Gui folder links Qt6::Widgets",
     {"paint/CMakeLists.txt": "target_link_libraries(paint PUBLIC Qt6::Widgets)"},
     'paint/CMakeLists.txt: paint links Qt6::Widgets: paint is "Qt: Gui"'),
    ("a Gui folder links Qt6::Network",
     {"paint/CMakeLists.txt": "target_link_libraries(paint PUBLIC Qt6::Network)"},
     "paint links Qt6::Network"),
    ("a folder links a folder it may not include",
     {"logic/CMakeLists.txt": "target_link_libraries(logic PUBLIC ui)"},
     "logic/CMakeLists.txt: logic links ui (ui): logic may not use ui"),
    ("a folder searches a folder it may not include for headers",
     {"logic/CMakeLists.txt": "target_include_directories(logic PUBLIC ${CMAKE_SOURCE_DIR}/ui)"},
     "logic/CMakeLists.txt: logic searches ui for headers (INCLUDE_DIRECTORIES): "
     "logic may not use ui"),
    ("a Qt-free program loads Widgets through another folder",
     {"quiet/CMakeLists.txt": "target_link_libraries(quiet PRIVATE ui)"},
     'program quiet loads QtWidgets through ui -> Qt6::Widgets: quiet is "Qt: no"'),
    ("a Qt-free program loads Gui two libraries down",
     {"quiet/CMakeLists.txt": "target_link_libraries(quiet PRIVATE logic)"},
     'program quiet loads QtGui through logic -> paint -> Qt6::Gui: quiet is "Qt: no"'),
    ("a Qt-free program loads Widgets that a library hands to its users",
     {"ui/CMakeLists.txt": "target_link_libraries(plainpart INTERFACE Qt6::Widgets)"},
     'program quiet loads QtWidgets through plainpart -> Qt6::Widgets: quiet is "Qt: no"'),
    # Rows
    ("a folder of code without a row", {"extra/extra.cpp": "int Extra() { return 0; }"},
     "extra: holds code but has no row"),
    ("a row names a folder without a row",
     {"ARCHITECTURE.md": "| `extra` | more | `nowhere` | no |"},
     "extra names nowhere, which has no row"),
    # Process-wide state
    ("a new variable at namespace scope", {"logic/logic.cpp": "int s_lastDrawnPage = 0;"},
     ("logic/logic.cpp:", "s_lastDrawnPage (a variable at namespace scope) " + UNLISTED)),
    ("a new static at file scope", {"paint/paint.cpp": "static int s_lastPicture;"},
     ("paint/paint.cpp:", "s_lastPicture (a variable at file scope) " + UNLISTED)),
    ("a new variable in an unnamed namespace",
     {"base/base.cpp": "namespace {\nstd::string g_lastName;\n}  // namespace"},
     ("base/base.cpp:", "g_lastName (a variable at file scope)")),
    ("a new thread_local variable", {"base/base.cpp": "thread_local int t_depth = 0;"},
     ("base/base.cpp:", "t_depth (a variable at namespace scope)")),
    ("a pointer to const that can be set", {"base/base.cpp": "const char* g_lastError = nullptr;"},
     ("base/base.cpp:", "g_lastError (a variable at namespace scope)")),
    ("a function's new static",
     {"ui/ui.cpp": "int NextId() {\n    static int next = 0;\n    return ++next;\n}"},
     ("ui/ui.cpp:", "the static next of NextId() " + UNLISTED)),
    ("a static in a lambda",
     {"paint/paint.cpp": "void Each() {\n    auto f = [] { static int calls; return ++calls; };"
      "\n}"},
     ("paint/paint.cpp:", "the static calls of Each()")),
    ("a static data member defined outside its class",
     {"logic/logic.h": "struct CRun {\n    static int s_count;\n};",
      "logic/logic.cpp": "int CRun::s_count = 0;"},
     ("logic/logic.cpp:", "CRun::s_count (a static data member)")),
    ("an inline static data member",
     {"logic/logic.h": "struct CRun {\n    inline static std::string s_last;\n};"},
     ("logic/logic.h:", "CRun::s_last (a static data member)")),
    ("a listed variable that is gone",
     {"ARCHITECTURE.md#state": "| `base/base.cpp` `g_gone` | gone | gone |"},
     "ARCHITECTURE.md: the process-wide state lists g_gone in base/base.cpp, which holds no such"),
    ("a listed file that is gone",
     {"ARCHITECTURE.md#state": "| `base/gone.cpp` `Gone` | gone | gone |"},
     "ARCHITECTURE.md: the process-wide state lists base/gone.cpp, which does not exist"),
    ("a listed row without a variable",
     {"ARCHITECTURE.md#state": "| `base/base.cpp` | all | of it |"},
     "ARCHITECTURE.md: a row of the process-wide state names no variable or function"),
    ("a declaration of the globals header that nothing defines",
     {"base/globals.h": "extern bool g_missing;"},
     ("base/globals.h:", "declares g_missing, which no file of the tree defines")),
]


def write_tree(folder, files):
    for name, text in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def add_lines(folder, additions):
    for name, line in additions.items():
        table = None
        if name.startswith("ARCHITECTURE.md"):
            table = "process-wide state" if name.endswith("#state") else "layers"
            name = "ARCHITECTURE.md"
        path = Path(folder) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        text = path.read_text(encoding="utf-8") if path.exists() else ""
        if table is not None:
            marker = f"<!-- end of {table} -->"
            text = text.replace(marker, line + "\n" + marker)
        else:
            text += line + "\n"
        path.write_text(text, encoding="utf-8")


def caught(expected, fault):
    """Whether a line of the checker's output is the one a probe expects."""
    texts = expected if isinstance(expected, tuple) else (expected,)
    return all(text in fault for text in texts)
