/*
 * Runs a program through ChildProcess in a temporary folder, reading its output before that folder
 * goes.
 */
#include "support/RunProcess.h"

#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace dalbo::interop {

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    const TempDirectory folder("dalbo-process");
    contentserver::test::ChildProcess child(argv, folder.Path());
    ProcessResult result;
    if (!child.Started()) {
        result.err = child.StartError();
        return result;
    }
    const int status = child.Wait().value_or(-1);
    // A signal's negative status becomes -1: a child killed by SIGKILL gives -9 from Wait.
    result.exitCode = status >= 0 ? status : -1;
    result.out = child.Output();
    result.err = child.Errors();
    return result;
}

}  // namespace dalbo::interop
