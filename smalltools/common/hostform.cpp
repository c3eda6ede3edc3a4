/*
 * Creates the application, which lives until the job returns, and gives back the job's result as
 * the exit code.
 */
#include "smalltools/common/hostform.h"

#include <QApplication>
#include <memory>

#include "platform/ui/application.h"

namespace smalltools {

int CHostForm::Run(int& argc, char** argv, std::string_view caption, const Job& job) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, caption);
    return job();
}

}  // namespace smalltools
