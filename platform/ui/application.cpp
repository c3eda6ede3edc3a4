#include "platform/ui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

// The application owns Qt's Japanese translation for its whole life; the translator goes
// before the application object itself.
class CSuiteApplication : public QApplication {
public:
    CSuiteApplication(int& argc, char** argv) : QApplication(argc, argv) {
        if (m_translator.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(&m_translator);
    }

private:
    QTranslator m_translator;
};

}  // namespace

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv, std::string_view caption) {
    auto app = std::make_unique<CSuiteApplication>(argc, argv);
    SetCaption(caption);
    return app;
}

}  // namespace platform::ui
