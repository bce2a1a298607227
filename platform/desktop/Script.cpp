/*
 * Translates between script text and ScriptCommand values in both directions. parseScript strips
 * comments and blanks from each line and hands the rest to parseLine, which picks the kind by the
 * first word and checks the arguments; the first error discards the whole script. formatCommand
 * goes the other way, so a change to a command's syntax must be made on both sides or recordings
 * stop replaying.
 */
#include "desktop/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <rapidjson/document.h>

namespace desktop {
namespace {

// Dropping '\r' lets scripts with Windows line ends parse. A string of nothing but blanks gives
// "".
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// strtof also reads "inf" and "nan", so the isfinite test is what keeps them out of touch
// positions.
bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Parses one non-empty, comment-free line. Returns an error text or "".
std::string parseLine(const std::string& line, ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // For a bare word such as "dump" this is npos, and substr then takes the whole line as the
    // verb.
    const auto space = line.find_first_of(" \t");
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
    const auto args = words(rest);
    // The count must match exactly, so "tap 10 20 30" is an error rather than a tap with a word
    // ignored.
    auto need = [&](std::size_t n) -> std::string {
        if (args.size() != n) return "'" + verb + "' takes " + std::to_string(n) + " argument(s)";
        return "";
    };

    if (verb == "wait" || verb == "seed") {
        c.kind = verb == "wait" ? K::Wait : K::Seed;
        if (auto e = need(1); !e.empty()) return e;
        if (!parseLong(args[0], c.count) || c.count < 0) return "'" + verb + "' needs a non-negative whole number";
        if (c.kind == K::Seed && c.count > 0xffffffffL) return "seed out of range";
        return "";
    }
    if (verb == "down" || verb == "move" || verb == "up") {
        c.kind = verb == "down" ? K::Down : verb == "move" ? K::Move : K::Up;
        if (auto e = need(3); !e.empty()) return e;
        long id = 0;
        // The range is checked while the id is still a long, so the cast to int below cannot
        // change its value.
        if (!parseLong(args[0], id) || id < 0 || id > 1000) return "touch id must be 0..1000";
        c.id = int(id);
        if (!parseFloat(args[1], c.x) || !parseFloat(args[2], c.y)) return "touch position must be two numbers";
        return "";
    }
    if (verb == "tap") {
        c.kind = K::Tap;
        if (auto e = need(2); !e.empty()) return e;
        if (!parseFloat(args[0], c.x) || !parseFloat(args[1], c.y)) return "tap position must be two numbers";
        return "";
    }
    if (verb == "key") {
        c.kind = K::Key;
        if (auto e = need(1); !e.empty()) return e;
        c.key = eng::keyCodeFromName(args[0]);
        if (c.key == eng::KeyCode::Unknown) return "unknown key '" + args[0] + "'";
        return "";
    }
    if (verb == "reply") {
        c.kind = K::Reply;
        // Splits the raw rest of the line instead of using args, so blanks inside the JSON
        // survive. A name on its own gets "{}" as its parameters.
        const auto sp = rest.find_first_of(" \t");
        c.name = rest.substr(0, sp);
        c.text = sp == std::string::npos ? "{}" : trim(rest.substr(sp));
        if (c.name.empty()) return "'reply' needs a name";
        rapidjson::Document d;
        // Parsed only to find syntax errors before the run starts; the document is dropped and the
        // text is passed on as written.
        d.Parse(c.text.c_str(), c.text.size());
        if (d.HasParseError()) return "'reply' parameters are not valid JSON";
        return "";
    }
    if (verb == "screenshot") {
        c.kind = K::Screenshot;
        // The path is the whole rest of the line, so it may contain blanks, but not '#', which
        // parseScript has already cut off as a comment.
        c.text = rest;
        if (c.text.empty()) return "'screenshot' needs a path";
        return "";
    }
    if (verb == "background" || verb == "foreground" || verb == "dump" || verb == "quit") {
        c.kind = verb == "background" ? K::Background
                 : verb == "foreground" ? K::Foreground
                 : verb == "dump"       ? K::Dump
                                        : K::Quit;
        return need(0);
    }
    return "unknown command '" + verb + "'";
}

}  // namespace

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        // A '#' starts a comment, except inside a reply's JSON text.
        if (line.rfind("reply", 0) != 0) {
            // "tap 10 20 # start" becomes "tap 10 20 " here and loses its last blank in the trim
            // below.
            const auto hash = line.find('#');
            if (hash != std::string::npos) line = line.substr(0, hash);
        }
        line = trim(line);
        // Skipped lines were already counted, so error messages and ScriptCommand::line match the
        // line numbers in the script file.
        if (line.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string err = parseLine(line, c);
        if (!err.empty()) {
            result.error = "line " + std::to_string(lineNo) + ": " + err;
            // Commands parsed before the bad line are dropped too, so a caller cannot run half a
            // script.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

std::string formatCommand(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    char buf[160];
    switch (c.kind) {
        case K::Wait: return "wait " + std::to_string(c.count);
        case K::Seed: return "seed " + std::to_string(c.count);
        case K::Down:
        case K::Move:
        case K::Up: {
            const char* verb = c.kind == K::Down ? "down" : c.kind == K::Move ? "move" : "up";
            // Nine significant digits are enough for a float to read back as the same value: 0.1f
            // is written as 0.100000001 and parses to 0.1f again. A replayed touch therefore lands
            // exactly where the recorded one did.
            std::snprintf(buf, sizeof buf, "%s %d %.9g %.9g", verb, c.id, double(c.x), double(c.y));
            return buf;
        }
        case K::Tap: std::snprintf(buf, sizeof buf, "tap %.9g %.9g", double(c.x), double(c.y)); return buf;
        case K::Key: return std::string("key ") + eng::keyCodeName(c.key);
        case K::Reply: return "reply " + c.name + " " + c.text;
        case K::Background: return "background";
        case K::Foreground: return "foreground";
        case K::Dump: return "dump";
        case K::Screenshot: return "screenshot " + c.text;
        case K::Quit: return "quit";
    }
    // Reached only if kind holds a value outside the enum.
    return "";
}

}  // namespace desktop
