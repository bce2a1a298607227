/*
 * Builds one shell command line for the program, waits for it to finish and collects its exit
 * status and output. The output passes through outFile and errFile, which slurp() reads back
 * afterwards.
 */
#include "support/ProgramRunner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ProgramRun runDelver(const std::string& store, const std::string& args, const std::string& stdinFile,
                     const std::string& outFile, const std::string& errFile) {
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + DELVER_BINARY + "' --assets '" +
                      DELVER_BUILD_ASSETS + "' --store '" + store + "' " + args;
    if (!stdinFile.empty()) cmd += " < '" + stdinFile + "'";
    cmd += " > '" + outFile + "' 2> '" + errFile + "'";
    ProgramRun r;
    r.waitStatus = std::system(cmd.c_str());
    // When the shell cannot find the program it exits normally with 127, so status is then 127,
    // not -1.
    r.status = WIFEXITED(r.waitStatus) ? WEXITSTATUS(r.waitStatus) : -1;
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

}  // namespace testsupport
