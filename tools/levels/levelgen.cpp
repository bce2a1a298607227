// levelgen: writes level sources for the levels after the hand-made teaching
// ones, to a difficulty curve, keeping only boards the solver proves.
//   levelgen --out DIR [--from N] [--to M] [--force]
// A level is built as floors joined by ladders: brick platforms with gaps,
// chains over some gaps, and, as the levels go on, pockets under the floors
// that must be dug or drilled into, sealed rooms reached through black holes,
// stone, pickups and more enemies. Each candidate board must validate and
// have a route that uses the mechanics the level is about; otherwise the next
// seed is tried. Existing sources are kept unless --force is given, so a
// generated level can be edited by hand afterwards.
#include "LevelSolver.h"
#include "LevelSource.h"
#include "LevelValidator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFirstGenerated = 11;
constexpr int kLastLevel = 100;

struct Plan {
    int cols, rows;
    int gold;
    int enemies;
    int digPockets;
    int drillPockets;
    int islands;
    int coffins;
    int coins;
    double stoneShare;  // share of platform cells turned to stone
    double chainChance;
    int extraLadders;
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The difficulty curve: area 1 (to 50) grows from one screen, area 2 (51 on)
// starts bigger and busier and grows to about 40 x 24 with 8 enemies.
Plan planFor(int n) {
    Plan p{};
    bool area2 = n > 50;
    double t = area2 ? (n - 51) / 49.0 : (n - kFirstGenerated) / 39.0;
    int theme = n % 5;  // consecutive levels lean on different mechanics
    if (!area2) {
        p.cols = 20 + 2 * static_cast<int>(std::lround(t * 5));
        p.rows = 12 + static_cast<int>(std::lround(t * 6));
        p.gold = 4 + static_cast<int>(std::lround(t * 7));
        p.enemies = 1 + static_cast<int>(std::lround(t * 3.4));
        p.digPockets = (theme == 1 || theme == 4) ? 1 + (t > 0.6) : (t > 0.3 && theme == 0);
        p.drillPockets = n >= 13 && (theme == 2 || (theme == 4 && t > 0.5)) ? 1 : 0;
        p.islands = n >= 15 && (theme == 3 || (theme == 4 && t > 0.7)) ? 1 : 0;
        p.coffins = n >= 12 ? 1 + (t > 0.5) : 0;
        p.coins = 2 + (n % 3);
        p.stoneShare = n >= 13 ? lerp(0.05, 0.2, t) : 0.0;
        p.chainChance = lerp(0.4, 0.6, t);
        p.extraLadders = t > 0.5;
    } else {
        p.cols = 26 + 2 * static_cast<int>(std::lround(t * 7));
        p.rows = 14 + static_cast<int>(std::lround(t * 10));
        p.gold = 8 + static_cast<int>(std::lround(t * 10));
        p.enemies = 3 + static_cast<int>(std::lround(t * 5));
        p.digPockets = 1 + (theme == 1 || theme == 4) + (t > 0.5);
        p.drillPockets = (theme == 2 || theme == 4) ? 1 + (t > 0.6) : (t > 0.4);
        p.islands = (theme == 3) ? 1 + (t > 0.5) : (theme == 4 || t > 0.6);
        p.coffins = 2 + (t > 0.5);
        p.coins = 3 + (n % 4);
        p.stoneShare = lerp(0.15, 0.3, t);
        p.chainChance = lerp(0.5, 0.7, t);
        p.extraLadders = 1 + (t > 0.5);
    }
    return p;
}

const char* kAdjectives[] = {"Amber",  "Ashen",   "Bitter", "Broken", "Copper", "Crooked", "Dusty",  "Echoing",
                             "Gilded", "Granite", "Hidden", "Hollow", "Iron",   "Lantern", "Lonely", "Mossy",
                             "Narrow", "Quiet",   "Rusty",  "Salt",   "Silent", "Silver",  "Slate",  "Sunken",
                             "Tangled", "Winding", "Deep",  "Cold",   "Long",   "High",    "Red",    "Grey",
                             "Jagged", "Flooded", "Buried", "Shallow", "Misty", "Pale",    "Coal",   "Chalk"};
const char* kNouns[] = {"Stairs",  "Gallery", "Shaft",   "Vault",  "Crossing", "Ledges", "Passage", "Cellar",
                        "Works",   "Tunnels", "Steps",   "Chamber", "Well",    "Quarry", "Seam",    "Drift",
                        "Rooms",   "Halls",   "Warren",  "Bridges", "Pits",    "Cutting", "Gate",   "Hollows",
                        "Terraces", "Burrow", "Cisterns", "Mine",   "Galleries", "Landing", "Depths", "Reach"};

std::string nameFor(int n) {
    constexpr int A = sizeof kAdjectives / sizeof *kAdjectives;
    constexpr int N = sizeof kNouns / sizeof *kNouns;
    // Distinct pairs for every level: walk the adjective list with a step
    // prime to its length, the nouns with another.
    int i = n - kFirstGenerated;
    return std::string(kAdjectives[(i * 7) % A]) + " " + kNouns[(i * 5 + i / N) % N];
}

class Board {
public:
    Board(int cols, int rows, std::mt19937& rng) : C(cols), R(rows), rng(rng), g(rows, std::string(cols, '.')) {}

    int C, R;
    std::mt19937& rng;
    std::vector<std::string> g;  // g[row][col], row 0 at the bottom
    std::vector<int> walk;       // walking rows, bottom first; the last is the spawn row
    std::set<std::pair<int, int>> reserved;  // cells a feature owns

    int rnd(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    char& at(int c, int r) { return g[r][c]; }
    static bool solid(char ch) { return lvl::isSolid(lvl::tileOfCode(lvl::codeOfChar(ch))); }
    bool free(int c, int r) const { return !reserved.count({c, r}); }
};

struct Built {
    lvl::SourceLevel source;
    int digPockets = 0, drillPockets = 0, islands = 0;
};

bool build(int n, const Plan& p, std::mt19937& rng, Built& out) {
    Board b(p.cols, p.rows, rng);
    const char stoneChars[] = {'X', '@', '0', '8', '&'};
    const char brickChars[] = {'#', '=', '+', '*', '%'};
    char ring = stoneChars[n % 5];
    char stone = stoneChars[(n / 5 + 1) % 5];
    char brick = brickChars[(n / 3) % 5];
    const int C = b.C, R = b.R;

    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            if (r == 0 || r == R - 1 || c == 0 || c == C - 1) b.at(c, r) = ring;

    // Walking rows from the floor up to the spawn row, 3 to 5 rows apart.
    int span = R - 3;
    int minK = (span + 4) / 5, maxK = span / 3;
    if (minK > maxK) return false;
    int K = b.rnd(minK, std::min(maxK, minK + 1));
    std::vector<int> gaps(K, 3);
    for (int left = span - 3 * K; left > 0;) {
        int i = b.rnd(0, K - 1);
        if (gaps[i] < 5) {
            ++gaps[i];
            --left;
        }
    }
    b.walk.push_back(1);
    for (int gp : gaps) b.walk.push_back(b.walk.back() + gp);

    // Platforms with gaps; some stretches of stone.
    for (int k = 1; k <= K; ++k) {
        int pr = b.walk[k] - 1;
        for (int c = 1; c < C - 1; ++c) b.at(c, pr) = brick;
        int holes = b.rnd(1, 1 + C / 12);
        for (int h = 0; h < holes; ++h) {
            int w = b.rnd(1, 3);
            int x = b.rnd(2, C - 3 - w);
            for (int c = x; c < x + w; ++c) b.at(c, pr) = '.';
        }
        for (int c = 1; c < C - 1; ++c)
            if (b.at(c, pr) == brick && b.chance(p.stoneShare)) {
                int len = b.rnd(2, 4);
                for (int d = 0; d < len && c + d < C - 1 && b.at(c + d, pr) == brick; ++d) b.at(c + d, pr) = stone;
                c += len;
            }
    }

    // Ladders between each pair of floors.
    for (int k = 0; k < K; ++k) {
        int lo = b.walk[k], hi = b.walk[k + 1] - 1;  // the top ladder cell is in the platform above
        int count = 1 + (C > 24) + (b.chance(0.5) ? p.extraLadders : 0);
        for (int tries = 0, placed = 0; placed < count && tries < 200; ++tries) {
            int c = b.rnd(2, C - 3);
            if (!Board::solid(b.at(c, lo - 1)) || b.at(c, hi) == '.') continue;
            bool clash = false;
            for (int d = -2; d <= 2; ++d)
                for (int r = lo; r <= hi; ++r) clash |= b.at(c + d, r) == 'H';
            if (clash) continue;
            for (int r = lo; r <= hi; ++r) {
                b.at(c, r) = 'H';
                b.reserved.insert({c, r});
            }
            b.reserved.insert({c, hi + 1});
            ++placed;
        }
    }

    // Chains over some of the gaps, in the walking row above them.
    for (int k = 1; k <= K; ++k) {
        int pr = b.walk[k] - 1;
        for (int c = 1; c < C - 1; ++c) {
            if (b.at(c, pr) != '.') continue;
            int e = c;
            while (e < C - 1 && b.at(e, pr) == '.') ++e;
            if (b.chance(p.chainChance))
                for (int x = c; x < e; ++x)
                    if (b.at(x, pr + 1) == '.') {
                        b.at(x, pr + 1) = '-';
                        b.reserved.insert({x, pr + 1});
                    }
            c = e;
        }
    }

    auto columnsClear = [&](int x0, int x1, int r0, int r1) {
        for (int c = x0; c <= x1; ++c)
            for (int r = r0; r <= r1; ++r)
                if (c < 1 || c > C - 2 || r < 1 || r > R - 2 || !b.free(c, r) || b.at(c, r) == 'H' ||
                    b.at(c, r) == '-')
                    return false;
        return true;
    };

    std::vector<std::pair<int, int>> pocketGold;
    // Pockets under a platform, sealed left and right: dug into from above
    // (or drilled, under stone) and dug out of through their brick floor.
    auto addPocket = [&](bool drill) {
        for (int tries = 0; tries < 100; ++tries) {
            int k = b.rnd(1, K);
            if (b.walk[k] - b.walk[k - 1] < 4) continue;
            int pr = b.walk[k] - 1, pocket = pr - 1, floorRow = pr - 2;
            int w = b.rnd(2, 3);
            int x = b.rnd(2, C - 3 - w);
            if (!columnsClear(x - 1, x + w, floorRow, pr + 1)) continue;
            bool roof = true;
            for (int c = x - 1; c <= x + w; ++c) roof &= Board::solid(b.at(c, pr));
            if (!roof) continue;
            // Open air under the pocket floor, for the drop out.
            bool air = true;
            for (int c = x; c < x + w; ++c)
                for (int r = b.walk[k - 1]; r < floorRow; ++r) air &= b.at(c, r) == '.';
            if (!air) continue;
            for (int c = x - 1; c <= x + w; ++c) {
                b.at(c, pr) = drill ? stone : brick;
                b.at(c, floorRow) = (c == x - 1 || c == x + w) ? stone : brick;
                b.at(c, pocket) = (c == x - 1 || c == x + w) ? stone : '.';
                for (int r = floorRow; r <= pr + 1; ++r) b.reserved.insert({c, r});
            }
            // The walls reach the roof, so the pocket is closed but for its roof.
            b.at(x - 1, pr) = stone;
            b.at(x + w, pr) = stone;
            pocketGold.push_back({x + b.rnd(0, w - 1), pocket});
            return true;
        }
        return false;
    };
    for (int i = 0; i < p.digPockets; ++i) out.digPockets += addPocket(false);
    for (int i = 0; i < p.drillPockets; ++i) out.drillPockets += addPocket(true);

    // Sealed rooms on a floor, reached through a black hole and left through
    // another one.
    struct Island {
        int entryC, entryR, exitC, exitR, backC, backR, outC, outR;
    };
    std::vector<Island> islands;
    for (int i = 0; i < p.islands; ++i) {
        for (int tries = 0; tries < 100; ++tries) {
            int k = b.rnd(1, K - 1 > 0 ? K - 1 : 1);
            if (k >= K) continue;  // never on the spawn row
            int r = b.walk[k];
            int w = b.rnd(3, 4);
            int x = b.rnd(2, C - 3 - w);
            if (!columnsClear(x - 1, x + w, r - 1, r + 1)) continue;
            if (r + 1 >= b.walk[k + 1] - 1) continue;  // needs a row of air above for its roof
            for (int c = x - 1; c <= x + w; ++c) {
                b.at(c, r - 1) = stone;
                b.at(c, r + 1) = stone;
                b.at(c, r) = (c == x - 1 || c == x + w) ? stone : '.';
                for (int rr = r - 1; rr <= r + 1; ++rr) b.reserved.insert({c, rr});
            }
            Island is{};
            is.exitC = x;
            is.exitR = r;
            is.backC = x + w - 1;
            is.backR = r;
            pocketGold.push_back({x + 1, r});
            if (w == 4) pocketGold.push_back({x + 2, r});
            islands.push_back(is);
            break;
        }
    }
    out.islands = static_cast<int>(islands.size());

    // Cells where something can stand on the walking rows.
    auto standable = [&](int c, int r) {
        if (c < 1 || c > C - 2 || r < 1 || r > R - 2) return false;
        if (b.at(c, r) != '.' || !b.free(c, r)) return false;
        char below = b.at(c, r - 1);
        return Board::solid(below) || below == 'H';
    };
    std::vector<std::pair<int, int>> spots;
    for (int k = 0; k <= K; ++k)
        for (int c = 1; c < C - 1; ++c)
            if (standable(c, b.walk[k])) spots.push_back({c, b.walk[k]});
    std::shuffle(spots.begin(), spots.end(), rng);
    auto take = [&](std::function<bool(int, int)> ok) -> std::pair<int, int> {
        for (size_t i = 0; i < spots.size(); ++i) {
            auto s = spots[i];
            if (!ok(s.first, s.second)) continue;
            spots.erase(spots.begin() + i);
            b.reserved.insert(s);
            // Keep things apart: no two items side by side.
            b.reserved.insert({s.first - 1, s.second});
            b.reserved.insert({s.first + 1, s.second});
            return s;
        }
        return {-1, -1};
    };
    auto freeNow = [&](int c, int r) { return b.free(c, r) && b.at(c, r) == '.'; };

    auto start = take([&](int, int r) { return r == 1; });
    if (start.first < 0) return false;
    b.at(start.first, start.second) = 'P';
    auto door = take([&](int c, int r) { return freeNow(c, r) && r >= b.walk[K / 2 + (K > 1)]; });
    if (door.first < 0) return false;
    b.at(door.first, door.second) = 'D';

    for (auto& is : islands) {
        auto entry = take([&](int c, int r) { return freeNow(c, r) && r != is.exitR; });
        auto back = take([&](int c, int r) { return freeNow(c, r) && r != is.exitR; });
        if (entry.first < 0 || back.first < 0) return false;
        is.entryC = entry.first;
        is.entryR = entry.second;
        is.outC = back.first;
        is.outR = back.second;
    }
    for (auto [c, r] : pocketGold) b.at(c, r) = '$';
    int goldLeft = p.gold - static_cast<int>(pocketGold.size());
    for (int i = 0; i < goldLeft; ++i) {
        auto s = take([&](int c, int r) { return freeNow(c, r); });
        if (s.first < 0) return false;
        b.at(s.first, s.second) = '$';
    }
    for (int i = 0; i < out.drillPockets; ++i) {
        auto s = take([&](int c, int r) { return freeNow(c, r); });
        if (s.first < 0) return false;
        b.at(s.first, s.second) = 'd';
    }
    for (int i = 0; i < p.coffins; ++i) {
        auto s = take([&](int c, int r) { return freeNow(c, r); });
        if (s.first >= 0) b.at(s.first, s.second) = 'k';
    }
    for (int i = 0; i < p.coins; ++i) {
        auto s = take([&](int c, int r) { return freeNow(c, r); });
        if (s.first >= 0) b.at(s.first, s.second) = 'c';
    }

    // Black holes: entries in the open, exits marked inside the rooms.
    std::string holeLines;
    const char entryLetters[] = "ABCEFGIJ";
    const char exitLabels[] = "abefghij";
    int li = 0;
    for (auto& is : islands) {
        char in = entryLetters[li], inLabel = exitLabels[li];
        ++li;
        char backL = entryLetters[li], backLabel = exitLabels[li];
        ++li;
        b.at(is.entryC, is.entryR) = in;
        b.at(is.exitC, is.exitR) = inLabel;
        b.at(is.backC, is.backR) = backL;
        b.at(is.outC, is.outR) = backLabel;
        holeLines += std::string("hole ") + in + ": " + inLabel + "\n";
        holeLines += std::string("hole ") + backL + ": " + backLabel + "\n";
    }

    std::vector<std::string> teaches;
    if (out.digPockets) teaches.push_back("digging into pockets");
    if (out.drillPockets) teaches.push_back("drilling");
    if (out.islands) teaches.push_back("black holes");
    if (teaches.empty()) teaches.push_back("ladders, chains and falls");
    std::string teach = teaches[0];
    for (size_t i = 1; i < teaches.size(); ++i) teach += (i + 1 == teaches.size() ? " and " : ", ") + teaches[i];

    std::string text = "name: " + nameFor(n) + "\nteaches: " + teach + "\nenemies: " + std::to_string(p.enemies) +
                       "\n" + holeLines + "map:\n";
    for (int r = R - 1; r >= 0; --r) text += b.g[r] + "\n";
    auto parsed = lvl::parseSource(text);
    if (!parsed.ok()) {
        std::fprintf(stderr, "level %d: generated source does not parse: %s\n", n, parsed.errors.front().c_str());
        return false;
    }
    out.source = parsed.source;
    return true;
}

// A generated board is kept when it validates, has a route, and the route
// uses what the level is about.
bool acceptable(const Built& built, const lvl::SolveResult& r) {
    if (!r.solved) return false;
    if (built.digPockets && r.route.digs < built.digPockets) return false;
    if (built.drillPockets && r.route.drills < built.drillPockets) return false;
    if (built.islands && r.route.warps < 2 * built.islands) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    int from = kFirstGenerated, to = kLastLevel;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) outDir = argv[++i];
        else if (!std::strcmp(argv[i], "--from") && i + 1 < argc) from = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--to") && i + 1 < argc) to = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--force")) force = true;
        else {
            std::fprintf(stderr, "usage: levelgen --out DIR [--from N] [--to M] [--force]\n");
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: levelgen --out DIR [--from N] [--to M] [--force]\n");
        return 2;
    }
    int failed = 0;
    for (int n = std::max(from, kFirstGenerated); n <= to; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%03d.lvl", n);
        std::string path = (std::filesystem::path(outDir) / name).string();
        if (!force && std::filesystem::exists(path)) continue;
        Plan plan = planFor(n);
        bool done = false;
        for (int seed = 0; seed < 2000 && !done; ++seed) {
            std::mt19937 rng(static_cast<uint32_t>(n * 100003 + seed));
            Built built;
            if (!build(n, plan, rng, built)) continue;
            if (built.digPockets < plan.digPockets || built.drillPockets < plan.drillPockets ||
                built.islands < plan.islands)
                continue;
            if (!lvl::validate(built.source.level).empty()) continue;
            // A smaller search budget than the shipped levels get: a board that
            // needs a long search is not a good board anyway.
            lvl::SolverOptions opt;
            opt.stateBudget = 400000;
            lvl::SolveResult r = lvl::solve(built.source.level, opt);
            if (!acceptable(built, r)) continue;
            std::string text = "; Generated by levelgen (seed " + std::to_string(seed) +
                               "); edit freely, it is not regenerated unless forced.\n" +
                               lvl::writeSource(built.source);
            if (!lvl::writeFile(path, text)) {
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                return 1;
            }
            std::fflush(stdout);
            std::printf("level %d: %dx%d, seed %d, %zu steps, %.0f s, %d digs, %d drills, %d warps\n", n,
                        plan.cols, plan.rows, seed, r.route.steps.size(), r.route.seconds, r.route.digs,
                        r.route.drills, r.route.warps);
            done = true;
        }
        if (!done) {
            std::fprintf(stderr, "level %d: no acceptable board found\n", n);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
