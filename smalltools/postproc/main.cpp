// One program built five times; REPORT_JOB names the job of the build.
#include "smalltools/common/hostform.h"
#include "smalltools/postproc/dupnames.h"
#include "smalltools/postproc/partsreport.h"
#include "smalltools/postproc/resultviewers.h"

#define REPORT_STRINGIFY2(x) #x
#define REPORT_STRINGIFY(x) REPORT_STRINGIFY2(x)

int main(int argc, char** argv) {
    return smalltools::CHostForm::Run(argc, argv, REPORT_STRINGIFY(REPORT_PROGRAM),
                                      smalltools::REPORT_JOB);
}
