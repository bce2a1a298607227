#pragma once
// Runs the built delver program as a separate process, the way the level bot and a
// reviewer run it: dummy video and audio drivers, the build's assets, a given store.
#include <string>

namespace testsupport {

struct ProgramRun {
    int waitStatus = -1;  // as std::system returns it
    int status = -1;      // the exit code, or -1 when the program did not exit normally
    std::string out, err;
};

// The whole file, or "" when it cannot be read.
std::string slurp(const std::string& path);

// Runs `delver --assets <build assets> --store <store> <args>` with standard output and
// error written to outFile and errFile (and read back into the result); standard input
// comes from stdinFile, or is left as it is when stdinFile is empty. args is put on the
// shell command line as it stands, so values in it are quoted by the caller.
ProgramRun runDelver(const std::string& store, const std::string& args, const std::string& stdinFile,
                     const std::string& outFile, const std::string& errFile);

}  // namespace testsupport
