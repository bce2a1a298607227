#pragma once
// The headless driver's script language, one command per line, '#' starts a comment:
//   wait N | down ID X Y | move ID X Y | up ID X Y | tap X Y | key NAME
//   reply NAME JSON | background | foreground | dump | screenshot PATH | seed N | quit
// Positions are design units (800 x 480, y up).
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace desktop {

struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Tap, Key, Reply, Background, Foreground, Dump, Screenshot, Seed, Quit };
    Kind kind = Kind::Wait;
    int line = 0;        // 1-based line in the script
    long count = 0;      // wait N, seed N
    int id = 0;          // touch id
    float x = 0, y = 0;
    eng::KeyCode key = eng::KeyCode::Unknown;
    std::string name;    // reply name
    std::string text;    // reply JSON, screenshot path
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;   // "line N: ..." when a line is bad
    bool ok() const { return error.empty(); }
};

ScriptParseResult parseScript(const std::string& text);

// One command written back in the script language (recordings).
std::string formatCommand(const ScriptCommand& c);

}  // namespace desktop
