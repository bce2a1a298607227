#pragma once
// The driver's dump members of a running level: "level", "playing", "paused", "board",
// "player", "enemies", "goldLeft", "doorOpen", "coins", "coffins", "drills", "hud",
// "coffinObjects". Written into an object the caller has opened; nothing when no level
// is built.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

void writeLevelDump(rapidjson::Writer<rapidjson::StringBuffer>& w);
