/*
 * Turns a level text into a verdict by playing it. The text is stripped of enemies, parsed and
 * solved; the route found then drives a RoutePlayer against a HeadlessGame, frame by frame, until
 * the player finishes, fails or uses up the frame budget. Each stage that fails ends the run early
 * with its reason in BotResult, which report() turns into one line. The file functions at the end
 * find level files, take the level number from the name and hand the text to playLevel.
 */
#include "LevelBot.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "HeadlessGame.h"
#include "LevelModel.h"
#include "LevelSolver.h"
#include "RoutePlayer.h"
#include "level/GameScene.h"

namespace levelbot {

// Each optional part appears only when its data was filled in: the step when it is above 0, the
// player when seen, the frames when some were played. A level the solver rejects therefore gets
// just the reason. Seconds are frames / 60, so 90 frames read as 1.5 s.
std::string BotResult::report() const {
    char buf[512];
    if (completed) {
        std::snprintf(buf, sizeof buf, "level %d: completed in %ld frames (%.1f s; route %zu steps, %.1f s, %.1f s slow)",
                      level, frames, double(frames) / 60.0, steps, routeSeconds, routeSecondsSlow);
        return buf;
    }
    std::string out = "level " + std::to_string(level) + ": not completed: " + failure;
    if (step > 0) {
        std::snprintf(buf, sizeof buf, "; at step %zu of %zu (%s)", step, steps, stepText.c_str());
        out += buf;
    }
    if (playerSeen) {
        std::snprintf(buf, sizeof buf, "; player in cell (%d,%d) at (%.2f, %.2f), %d gold left", playerCol, playerRow,
                      playerX, playerY, goldLeft);
        out += buf;
    }
    if (frames > 0) {
        std::snprintf(buf, sizeof buf, "; after %ld of %ld frames", frames, budget);
        out += buf;
    }
    return out;
}

std::string withoutEnemies(const std::string& json, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "the level file is not a JSON object";
        return {};
    }
    if (doc.HasMember("eneqty")) {
        doc["eneqty"].SetInt(0);
    } else {
        // A new member takes its memory from the document's own allocator, which must be the one
        // passed here.
        doc.AddMember("eneqty", 0, doc.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

BotResult playLevel(const std::string& json, int level, const BotOptions& options) {
    BotResult result;
    result.level = level;
    std::string error;
    const std::string quiet = withoutEnemies(json, error);
    // Empty text can only mean failure, because even an empty object is written as "{}".
    if (quiet.empty()) {
        result.failure = error;
        return result;
    }
    // The solver reads the same enemy-free text that the game is given below, so the route and the
    // played level agree.
    lvl::JsonReadResult read = lvl::fromJson(quiet);
    if (!read.ok()) {
        result.failure = "the level file cannot be read: " + read.errors.front();
        return result;
    }
    const lvl::SolveResult solved = lvl::solve(read.level);
    if (!solved.solved) {
        result.failure = "the solver finds no route: " + solved.reason;
        return result;
    }
    const lvl::Route& route = solved.route;
    result.steps = route.steps.size();
    result.routeSeconds = route.seconds;
    result.routeSecondsSlow = route.secondsSlow;
    // The budget is in frames, rounded up. With the default options a slow route time of 20 s
    // gives 60 * (3 * 20 + 30) = 5400 frames.
    result.budget = long(std::ceil(60.0 * (options.budgetFactor * route.secondsSlow + options.budgetExtraSeconds)));

    HeadlessGame game(options.assetRoot, options.seed);
    if (!game.start(quiet, level)) {
        result.failure = "the game does not start the level: " + game.error();
        return result;
    }
    RoutePlayer player(route, game.host(), level, options.trace);
    RoutePlayer::Status status = RoutePlayer::Status::Playing;
    while (true) {
        // Checked before every frame, since the scene may not exist yet and has to be hidden once
        // it does.
        if (!options.draw && GameScene::instance && GameScene::instance->isVisible())
            GameScene::instance->setVisible(false);
        // Asked before the budget test, so a level completed by the last allowed frame still
        // counts. Running out of budget leaves the status at Playing, which the code below treats
        // as not completed.
        status = player.beforeFrame(game.frames());
        if (status != RoutePlayer::Status::Playing) break;
        if (game.frames() >= result.budget) {
            result.failure = "the frame budget ran out";
            break;
        }
        game.step();
    }
    result.frames = game.frames();
    result.completed = status == RoutePlayer::Status::Completed;
    if (status == RoutePlayer::Status::Failed) result.failure = player.failure();
    if (!result.completed) {
        const size_t i = player.stepIndex();
        // The index counts from 0 and the report from 1. An index past the end means that every
        // step was played but the level did not complete.
        if (i < route.steps.size()) {
            result.step = i + 1;
            result.stepText = RoutePlayer::describe(route.steps[i]);
        } else {
            result.step = route.steps.size();
            result.stepText = "after the last step";
        }
        const Seen& s = player.seen();
        result.playerSeen = s.running;
        result.playerCol = s.col;
        result.playerRow = s.row;
        result.playerX = s.x;
        result.playerY = s.y;
        result.goldLeft = s.goldLeft;
    }
    return result;
}

BotResult playLevelFile(const std::string& path, const BotOptions& options, int level) {
    // A level of 0 or less is taken from the file name; if that gives none either, the file is not
    // read at all.
    if (level <= 0) level = levelNumberOf(path);
    std::string text;
    if (level <= 0 || !lvl::readFile(path, text)) {
        BotResult result;
        result.level = level;
        result.failure = level <= 0 ? path + ": no level number (name it tile_layout_N.json or give the number)"
                                    : path + ": cannot be read";
        return result;
    }
    return playLevel(text, level, options);
}

int levelNumberOf(const std::string& path) {
    static const std::regex name("tile_layout_([0-9]{1,4})\\.json");
    std::smatch m;
    // Kept in a named string because the match results point into it. The whole name must match:
    // "tile_layout_12.json" gives 12, "tile_layout_12.json.bak" gives 0. At most four digits are
    // accepted, so the conversion cannot overflow.
    const std::string file = std::filesystem::path(path).filename().string();
    if (!std::regex_match(file, m, name)) return 0;
    return std::atoi(m[1].str().c_str());
}

std::vector<std::string> levelFilesIn(const std::string& folder) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        if (const int n = levelNumberOf(path)) found.emplace_back(n, path);
    }
    // Pairs sort by number first, so level 2 comes before level 10, which sorting by path would
    // reverse; equal numbers fall back to the path.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace levelbot
