// One program built five times; REPORT_JOB names the job of the build.
#include "smalltools/reports/dupnames.h"
#include "smalltools/reports/hostform.h"
#include "smalltools/reports/partsreport.h"
#include "smalltools/reports/resultviewers.h"

#define REPORT_STRINGIFY2(x) #x
#define REPORT_STRINGIFY(x) REPORT_STRINGIFY2(x)

int main(int argc, char** argv) {
    return smalltools::CHostForm::Run(argc, argv, REPORT_STRINGIFY(REPORT_PROGRAM),
                                      smalltools::REPORT_JOB);
}
