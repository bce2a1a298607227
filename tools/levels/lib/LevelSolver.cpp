/*
 * Finds a route that takes every gold piece and then enters the door, by searching over board
 * cells with the game's motion timed on a fast and a slow clock. solve builds a Solver, whose run
 * numbers the pickups, lets the player settle at its start and calls dfs. dfs chooses which gold
 * to take next; segment searches the states reachable with the gold unchanged, and expand offers
 * it the moves from one state. A move is a Build that goes through addStep, enterCell, settle and
 * finish in that order. The two route functions print the outcome.
 */
#include "LevelSolver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace lvl {

const char* moveName(Move m) {
    switch (m) {
        case Move::Walk: return "walk";
        case Move::Hang: return "hang";
        case Move::Climb: return "climb";
        case Move::Fall: return "fall";
        case Move::Drop: return "drop";
        case Move::DigLeft: return "dig-left";
        case Move::DigRight: return "dig-right";
        case Move::Drill: return "drill";
        case Move::Warp: return "warp";
    }
    return "?";
}

namespace {

// The game's own speeds and timings, in units (a cell is 40) and seconds.
constexpr double kTile = 40;
// Speeds are in units a second, so a cell takes 40 / 135 = 0.30 s to walk and 40 / 85 = 0.47 s to
// fall. finish relies on walking being the quicker of the two.
constexpr double kMoveSpeed = 135;
constexpr double kFallSpeed = 85;
constexpr double kDrillSpeed = 85;
constexpr double kWarpSpeed = 200;
constexpr double kWarpShrink = 0.5;
constexpr double kWarpCatch = 12;  // an entry hole takes a centre within 12 units of its own
constexpr double kDigCooldown = 0.3;
constexpr double kWalkTime = kTile / kMoveSpeed;
constexpr double kFallTime = kTile / kFallSpeed;
constexpr double kDrillTime = kTile / kDrillSpeed;
constexpr double kCentring = (kTile / 2) / kMoveSpeed;  // worst slide to a cell centre

// These two limits size the arrays in State and the words in Key. expand checks them before it
// adds a hole or a stone.
constexpr int kMaxHoles = 4;
constexpr int kMaxStones = 8;

// What a cell holds for the player at a moment, as far as the route can be sure.
enum class K : uint8_t { Empty, Hole, Brick, Stone, Ladder, Chain, Unknown };

// Unknown is not solid here, so callers have to test for it separately: such a cell can be neither
// stood on nor entered.
bool solidK(K k) { return k == K::Brick || k == K::Stone; }

// A hole keeps both clock readings from the moment of digging, so its least and greatest possible
// age can be told at any later time.
struct Hole {
    int cell;
    double lo, hi;  // when it was dug, on the fast and the slow clock
};

// Copied for each move that is tried, which is why holes and stones are fixed arrays. Only the
// first nHoles and nStones entries count.
struct State {
    int cell = 0;
    double lo = 0, hi = 0;  // time now, on the fast and the slow clock
    int drills = 0;
    uint64_t gold = 0;   // gold pieces taken
    uint64_t picks = 0;  // drill pickups taken
    int nHoles = 0;
    Hole holes[kMaxHoles];
    int nStones = 0;
    int stones[kMaxStones];  // drilled stone cells, sorted
};

// lo and hi are the times at which the step starts. target equals to except for a dig, where the
// player stays put and target is the opened brick.
struct RawStep {
    Move move;
    int from, to, target;
    double lo, hi;
    int gold = 0;
    bool drill = false;
    bool door = false;
};

// Comes to 6 + 8 + 12 = 26 words: cell, drills, two for pickups, two for gold, then one for each
// stone and three for each hole.
constexpr int kKeyWords = 6 + kMaxStones + 3 * kMaxHoles;

struct Key {
    std::array<int32_t, kKeyWords> v;
    bool operator==(const Key& o) const { return v == o.v; }
};

struct KeyHash {
    // Mixes the words in order, then folds high bits into the low ones, which choose the bucket.
    size_t operator()(const Key& k) const {
        uint64_t h = 1469598103934665603ull;
        for (int32_t x : k.v) h = (h ^ static_cast<uint32_t>(x)) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

struct Candidate {
    State s;
    std::vector<RawStep> steps;
};

// The steps of one move: a handful at most (a walk, a fall, black holes and
// the falls after them).
struct StepList {
    RawStep a[24];
    int n = 0;
    bool full() const { return n == 24; }
    // A push onto a full list overwrites the last slot instead of running past the array. addStep
    // has marked the move as failed by then, so the damaged list is never used.
    void push_back(const RawStep& s) { a[n < 24 ? n++ : 23] = s; }
    RawStep& back() { return a[n - 1]; }
    RawStep& front() { return a[0]; }
    const RawStep* begin() const { return a; }
    const RawStep* end() const { return a + n; }
    void dropFirst() {
        for (int i = 1; i < n; ++i) a[i - 1] = a[i];
        --n;
    }
};

// A move being worked out: a private copy of the state, the steps so far, and the holes it needs.
// Once fail is set finish rejects it; once goal is set nothing more is taken.
struct Build {
    State st;
    StepList steps;
    int used[16];
    int nUsed = 0;
    bool goal = false;
    bool fail = false;

    // Notes a hole that must still be open when the move ends. A repeated cell is stored once, and
    // a seventeenth different one fails the move, because finish could not check it.
    void use(int cell) {
        for (int i = 0; i < nUsed; ++i)
            if (used[i] == cell) return;
        if (nUsed < 16) used[nUsed++] = cell;
        else fail = true;
    }
};

class Solver {
public:
    Solver(const Level& level, const SolverOptions& opt) : L(level), O(opt) {}

    SolveResult run();

private:
    // Both are references, so the level and the options have to outlive the solver.
    const Level& L;
    const SolverOptions& O;
    // For each cell, the bit number of its gold or drill pickup in State::gold and State::picks,
    // or -1 where there is none.
    std::vector<int> goldAt, pickAt;
    uint64_t allGold = 0;
    int door = -1;
    bool hasWarps = false;
    long states = 0;
    bool outOfBudget = false;
    // Hole-free states from which the search has proved that no route exists, keyed with their
    // gold.
    std::unordered_set<Key, KeyHash> failed;
    State finalState;  // where the route ends, with its times

    int cols() const { return L.cols; }

    // The one place that decides what a cell is at a given time. Open holes come before the
    // level's own tile. A hole counts as open only while even its slow-clock age is inside the
    // margin; after that it is Unknown until finish removes it, and then the brick shows again.
    K kindAt(const State& s, int cell) const {
        int c = cell % L.cols, r = cell / L.cols;
        if (!L.inside(c, r)) return K::Stone;
        for (int i = 0; i < s.nHoles; ++i) {
            const Hole& h = s.holes[i];
            if (h.cell != cell) continue;
            return (s.hi - h.hi) <= O.holeOpenFor - O.holeMargin ? K::Hole : K::Unknown;
        }
        switch (L.tile(c, r)) {
            case Tile::Empty: return K::Empty;
            case Tile::DugHole: return K::Empty;
            case Tile::Brick: return K::Brick;
            case Tile::Stone:
                // The binary search needs the stones sorted, which expand sees to after each
                // drilling.
                return std::binary_search(s.stones, s.stones + s.nStones, cell) ? K::Empty : K::Stone;
            case Tile::Ladder: return K::Ladder;
            case Tile::Chain: return K::Chain;
        }
        return K::Unknown;
    }

    // The step takes its start time before the clocks move on. Only the slow clock is stretched by
    // slowFactor and charged slowPerStep, so the gap between the clocks grows along the route.
    void addStep(Build& b, Move m, int from, int to, int target, double dtLo, double dtHi) {
        if (b.steps.full()) b.fail = true;
        b.steps.push_back(RawStep{m, from, to, target, b.st.lo, b.st.hi});
        b.st.lo += dtLo;
        b.st.hi += dtHi * O.slowFactor + O.slowPerStep;
    }

    // The player's centre arrives in a cell: it takes what lies there.
    void enterCell(Build& b, int cell) {
        // The route ends at the door, so anything passed after it is not counted.
        if (b.goal) return;
        // What is taken is credited to the latest step, so one must have been added before this is
        // called.
        RawStep& step = b.steps.back();
        int g = goldAt[cell];
        if (g >= 0 && !(b.st.gold >> g & 1)) {
            b.st.gold |= uint64_t(1) << g;
            ++step.gold;
        }
        int p = pickAt[cell];
        if (p >= 0 && !(b.st.picks >> p & 1)) {
            b.st.picks |= uint64_t(1) << p;
            ++b.st.drills;
            step.drill = true;
        }
        // Gold is taken before this test. While gold is still missing, the door is just open space
        // that the player can pass.
        if (cell == door && b.st.gold == allGold) {
            step.door = true;
            b.goal = true;
        }
    }

    // From a cell centre, let the game carry the player: black holes, then a
    // fall until something holds it.
    void settle(Build& b) {
        bool falling = false;
        // Entry holes can lead to one another in a circle. The limit on rounds ends such a loop,
        // and the line after it turns it into a failed move.
        for (int guard = 0; guard < L.rows * 4 + 8 && !b.goal && !b.fail; ++guard) {
            int cell = b.st.cell;
            int k = L.codes[cell];
            // Tested before any support, since an entry hole takes the player even when the cell
            // below is solid.
            if (isEntryCode(k)) {
                Cell e = Level::entryExit(k);
                int exit = L.index(e.col, e.row);
                Cell from = L.cellOf(cell);
                double dist = kTile * std::hypot(double(e.col - from.col), double(e.row - from.row));
                // An exit 3 columns and 4 rows away is 5 cells or 200 units off, so the trip takes
                // 0.5 + 200 / 200 = 1.5 s. The slow clock adds 12 / 135 = 0.09 s for being caught
                // at the rim or only at the centre.
                double t = kWarpShrink + dist / kWarpSpeed;
                addStep(b, Move::Warp, cell, exit, exit, t, t + kWarpCatch / kMoveSpeed);
                b.st.cell = exit;
                enterCell(b, exit);
                falling = false;
                continue;
            }
            K here = kindAt(b.st, cell);
            if (here == K::Unknown || solidK(here)) {
                b.fail = true;
                return;
            }
            if (here == K::Hole) b.use(cell);
            // A ladder or chain holds the player whatever is below.
            if (here == K::Ladder || here == K::Chain) return;
            int below = cell - cols();
            if (below < 0) {
                b.fail = true;
                return;
            }
            K kb = kindAt(b.st, below);
            if (kb == K::Unknown) {
                b.fail = true;
                return;
            }
            // The top of a ladder carries the player like solid ground.
            if (solidK(kb) || kb == K::Ladder) return;
            if (kb == K::Hole) b.use(below);
            // Cells fallen in a row become one step: a fall of three cells is a single Fall
            // lasting 3 x 0.47 = 1.41 s, charged slowPerStep once. A warp resets falling, so the
            // fall after it gets its own step.
            if (falling) {
                RawStep& last = b.steps.back();
                last.to = last.target = below;
                b.st.lo += kFallTime;
                b.st.hi += kFallTime * O.slowFactor;
            } else {
                addStep(b, Move::Fall, cell, below, below, kFallTime, kFallTime);
                falling = true;
            }
            b.st.cell = below;
            // Called for each cell of the fall, so gold in mid-air is taken on the way down.
            enterCell(b, below);
        }
        if (!b.goal) b.fail = true;  // carried about for ever
    }

    // A finished move: keep it only if every hole it counted on is surely
    // still open at its end (at the slow pace), then forget refilled holes.
    bool finish(Build& b) {
        if (b.fail) return false;
        for (int i = 0; i < b.nUsed; ++i) {
            bool ok = false;
            // The hole's age is measured at the end of the whole move, not when it was crossed,
            // which is the stricter test.
            for (int h = 0; h < b.st.nHoles; ++h)
                if (b.st.holes[h].cell == b.used[i])
                    ok = (b.st.hi - b.st.holes[h].hi) <= O.holeOpenFor - O.holeMargin;
            if (!ok) return false;
        }
        State& s = b.st;
        Cell me = L.cellOf(s.cell);
        int n = 0;
        for (int h = 0; h < s.nHoles; ++h) {
            const Hole& hole = s.holes[h];
            // Uses the fast clock, which gives the least age the hole can have. Only when that is
            // past the opening time plus refillMargin is the brick surely back.
            double left = O.holeOpenFor + O.refillMargin - (s.lo - hole.lo);
            if (left <= 0) continue;  // surely a brick again
            if (!hasWarps) {
                // Too far away to come near the hole before it has surely refilled.
                Cell hc = L.cellOf(hole.cell);
                // No move covers a cell faster than walking, so this bounds how soon the player
                // can be next to the hole. Six columns away gives d = 5 and 5 x 0.30 = 1.48 s;
                // with less than that left, the hole may be dropped. A warp would break this
                // bound, hence the test above.
                int d = std::max(std::abs(hc.col - me.col), std::abs(hc.row - me.row)) - 1;
                if (d * kWalkTime >= left) continue;
            }
            s.holes[n++] = hole;
        }
        s.nHoles = n;
        return true;
    }

    // A player standing in a hole needs it open until the move is over, so it counts as used from
    // the start.
    Build startFrom(const State& s) const {
        Build b;
        b.st = s;
        if (kindAt(s, s.cell) == K::Hole) b.use(s.cell);
        return b;
    }

    // Tries steps sideways, up and down, then digging and drilling, each on a fresh copy of s.
    // emit sees only moves that finish accepted. s must be a state at rest, as settle leaves it,
    // because falling is not offered here as a choice.
    template <class F>
    void expand(const State& s, F&& emit) {
        const int cell = s.cell;
        const int r = cell / cols();
        const K here = kindAt(s, cell);
        const int below = cell - cols();
        const K kb = r > 0 ? kindAt(s, below) : K::Stone;

        for (int dir : {1, -1}) {
            int t = cell + dir;
            K kt = kindAt(s, t);
            if (kt == K::Unknown || solidK(kt)) continue;
            Build b = startFrom(s);
            if (kt == K::Hole) b.use(t);
            Move m = (here == K::Chain || kt == K::Chain) ? Move::Hang : Move::Walk;
            addStep(b, m, cell, t, t, kWalkTime, kWalkTime);
            b.st.cell = t;
            enterCell(b, t);
            settle(b);
            if (finish(b)) emit(b);
        }
        if (here == K::Ladder && r + 1 < L.rows) {
            int up = cell + cols();
            K ku = kindAt(s, up);
            if (ku != K::Unknown && !solidK(ku)) {
                Build b = startFrom(s);
                if (ku == K::Hole) b.use(up);
                addStep(b, Move::Climb, cell, up, up, kWalkTime, kWalkTime);
                b.st.cell = up;
                enterCell(b, up);
                settle(b);
                if (finish(b)) emit(b);
            }
        }
        // Together with the r >= 2 tests below, this keeps climbs, drops, digs and drills out of
        // row 0.
        if (r > 1) {
            // Going down works from the top of a ladder as well as on one. Where the ladder has
            // ended, the slow clock is charged the longer fall time.
            bool climbDown = kb == K::Ladder ||
                             (here == K::Ladder && (kb == K::Empty || kb == K::Hole || kb == K::Chain));
            bool drop = here == K::Chain && (kb == K::Empty || kb == K::Hole || kb == K::Chain);
            if (climbDown || drop) {
                Build b = startFrom(s);
                if (kb == K::Hole) b.use(below);
                if (climbDown) {
                    // Off the foot of a ladder the player may fall the rest of the way.
                    double slow = kb == K::Ladder ? kWalkTime : kFallTime;
                    addStep(b, Move::Climb, cell, below, below, kWalkTime, slow);
                } else {
                    addStep(b, Move::Drop, cell, below, below, kFallTime, kFallTime + kWalkTime);
                }
                b.st.cell = below;
                enterCell(b, below);
                settle(b);
                if (finish(b)) emit(b);
            }
        }
        if (here != K::Chain && r >= 2) {
            for (int dir : {1, -1}) {
                int target = below + dir;
                int above = cell + dir;
                // The brick is the one diagonally below: from (5,3), digging right opens (6,2) and
                // needs (6,3) clear. The hole limit also protects the fixed array in State.
                if (kindAt(s, target) != K::Brick || s.nHoles >= std::min(O.maxOpenHoles, kMaxHoles)) continue;
                K ka = kindAt(s, above);
                if (ka != K::Empty && ka != K::Hole) continue;
                // Gold still lying over the brick blocks the dig; once it has been taken, the same
                // dig is allowed.
                if (goldAt[above] >= 0 && !(s.gold >> goldAt[above] & 1)) continue;
                Build b = startFrom(s);
                if (ka == K::Hole) b.use(above);
                // Stamped before addStep moves the clocks, so the hole's age includes the digging
                // itself.
                b.st.holes[b.st.nHoles++] = Hole{target, b.st.lo, b.st.hi};
                addStep(b, dir > 0 ? Move::DigRight : Move::DigLeft, cell, cell, target, kDigCooldown,
                        kDigCooldown + kCentring);
                // A dig and the step over the hole form one move, after which settle drops the
                // player in. Digging and then staying put or walking the other way is therefore
                // not a move the search knows.
                addStep(b, Move::Walk, cell, above, above, kWalkTime, kWalkTime);
                b.st.cell = above;
                enterCell(b, above);
                settle(b);
                if (finish(b)) emit(b);
            }
        }
        // A drilled stone stays open for the rest of the route, unlike a dug brick, so it has no
        // clock times and is not entered in used.
        if (here != K::Chain && r >= 2 && s.drills > 0 && kb == K::Stone && s.nStones < kMaxStones) {
            Build b = startFrom(s);
            --b.st.drills;
            b.st.stones[b.st.nStones++] = below;
            std::sort(b.st.stones, b.st.stones + b.st.nStones);
            addStep(b, Move::Drill, cell, below, below, kDrillTime, kDrillTime + kCentring);
            b.st.cell = below;
            enterCell(b, below);
            settle(b);
            if (finish(b)) emit(b);
        }
    }

    // Whether the player stands in or next to an open hole, or right above one.
    bool nearHoles(const State& s) const {
        Cell me = L.cellOf(s.cell);
        for (int i = 0; i < s.nHoles; ++i) {
            Cell h = L.cellOf(s.holes[i].cell);
            if (std::abs(h.col - me.col) <= 1 && me.row - h.row >= 0 && me.row - h.row <= 1) return true;
        }
        return false;
    }

    // A search state's identity: cell, drills, pickups, drilled stones, and
    // the open holes with their ages rounded (0.1 s fast, 0.25 s spread).
    Key key(const State& s, bool withGold) const {
        Key k{};
        k.v[0] = s.cell;
        k.v[1] = s.drills;
        k.v[2] = static_cast<int32_t>(s.picks);
        k.v[3] = static_cast<int32_t>(s.picks >> 32);
        if (withGold) {
            k.v[4] = static_cast<int32_t>(s.gold);
            k.v[5] = static_cast<int32_t>(s.gold >> 32);
        }
        int i = 6;
        // Cells are stored plus one, because 0 marks an unused slot.
        for (int j = 0; j < s.nStones; ++j) k.v[i++] = s.stones[j] + 1;
        i = 6 + kMaxStones;
        std::array<std::array<int32_t, 3>, kMaxHoles> hs{};
        for (int j = 0; j < s.nHoles; ++j) {
            const Hole& h = s.holes[j];
            double elo = s.lo - h.lo, ehi = s.hi - h.hi;
            // A hole 1.23 s old on the fast clock and 1.60 s on the slow one is stored as 12 and
            // 1, since 0.37 / 0.25 rounds to 1.
            hs[j] = {h.cell + 1, static_cast<int32_t>(std::lround(elo / 0.1)),
                     static_cast<int32_t>(std::lround((ehi - elo) / 0.25))};
        }
        // Sorting makes the key independent of the order in which the holes were dug.
        for (int a = 1; a < s.nHoles; ++a)  // insertion sort: at most a few holes
            for (int j = a; j > 0 && hs[j] < hs[j - 1]; --j) std::swap(hs[j], hs[j - 1]);
        for (int j = 0; j < s.nHoles; ++j)
            for (int32_t x : hs[j]) k.v[i++] = x;
        return k;
    }

    // Everything reachable from `start` without taking another gold piece; the
    // first ways found to take more gold come back as candidates. When the
    // open door can be reached, `goal` gets that way instead.
    std::vector<Candidate> segment(const State& start, Candidate& goal, bool& reachedGoal) {
        struct Node {
            State s;
            int parent;
            uint32_t stepBegin, stepCount;  // in `pool`
        };
        std::vector<Node> nodes;
        // Steps of all nodes lie in one vector and each node keeps its range. pathOf follows the
        // parents back to the root and then copies the ranges in forward order.
        std::vector<RawStep> pool;
        std::unordered_set<Key, KeyHash> seen;
        // Earliest arrival without open holes, by cell, drills and pickups. A
        // state that only differs by holes it is not near is no better than
        // that one, and is dropped.
        std::unordered_map<Key, double, KeyHash> plainFirst;
        std::map<std::pair<uint64_t, int>, size_t> candidateOf;  // (gold, cell) -> candidates index
        std::vector<Candidate> candidates;
        using QItem = std::pair<double, int>;
        // std::greater turns the queue into a smallest-first one, so states are expanded by
        // fast-clock time.
        std::priority_queue<QItem, std::vector<QItem>, std::greater<QItem>> queue;

        auto pathOf = [&](int idx, std::vector<RawStep>& out) {
            std::vector<int> chain;
            for (int i = idx; i >= 0; i = nodes[i].parent) chain.push_back(i);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                out.insert(out.end(), pool.begin() + nodes[*it].stepBegin,
                           pool.begin() + nodes[*it].stepBegin + nodes[*it].stepCount);
        };

        nodes.push_back(Node{start, -1, 0, 0});
        seen.insert(key(start, false));
        if (start.nHoles == 0) plainFirst.emplace(key(start, false), start.lo);
        queue.push({start.lo, 0});
        reachedGoal = false;
        while (!queue.empty()) {
            int idx = queue.top().second;
            queue.pop();
            // The count runs on across all segments of a solve, so the budget limits the whole
            // search.
            if (++states > O.stateBudget) {
                outOfBudget = true;
                break;
            }
            // A copy, not a reference: the callback below appends to nodes, which may move its
            // elements while expand is still reading s.
            State s = nodes[idx].s;
            bool stop = false;
            expand(s, [&](Build& b) {
                // expand cannot be broken off from here, so the moves it still offers after the
                // goal are ignored.
                if (stop) return;
                // Comes before the gold test, since one move can take the last gold and fall
                // through the door.
                if (b.goal) {
                    goal.s = b.st;
                    goal.steps.clear();
                    pathOf(idx, goal.steps);
                    goal.steps.insert(goal.steps.end(), b.steps.begin(), b.steps.end());
                    reachedGoal = true;
                    stop = true;
                    return;
                }
                // A state with more gold ends the segment on this branch and is not queued. For
                // the same gold and end cell only the first way found is kept, even if another has
                // different holes or drills.
                if (b.st.gold != start.gold) {
                    auto ck = std::make_pair(b.st.gold, b.st.cell);
                    if (candidateOf.count(ck)) return;
                    candidateOf[ck] = candidates.size();
                    Candidate cand;
                    cand.s = b.st;
                    pathOf(idx, cand.steps);
                    cand.steps.insert(cand.steps.end(), b.steps.begin(), b.steps.end());
                    candidates.push_back(std::move(cand));
                    return;
                }
                if (b.st.nHoles == 0) {
                    auto ins = plainFirst.emplace(key(b.st, false), b.st.lo);
                    if (!ins.second) ins.first->second = std::min(ins.first->second, b.st.lo);
                } else if (!nearHoles(b.st)) {
                    State plain = b.st;
                    plain.nHoles = 0;
                    auto it = plainFirst.find(key(plain, false));
                    if (it != plainFirst.end() && it->second <= b.st.lo) return;
                }
                if (!seen.insert(key(b.st, false)).second) return;
                nodes.push_back(Node{b.st, idx, static_cast<uint32_t>(pool.size()), static_cast<uint32_t>(b.steps.n)});
                pool.insert(pool.end(), b.steps.begin(), b.steps.end());
                queue.push({b.st.lo, static_cast<int>(nodes.size() - 1)});
            });
            if (stop) break;
        }
        // dfs tries them in this order, so the gold that is reached soonest comes first.
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.s.lo < b.s.lo; });
        return candidates;
    }

    // Appends to route and returns true on success; on failure route is left as it was. Each
    // candidate holds at least one more gold piece than s, so the recursion is no deeper than the
    // number of gold pieces.
    bool dfs(const State& s, std::vector<RawStep>& route) {
        // Only states without holes are remembered. With holes, the key rounds their ages, so an
        // equal key would not prove that a second state fails too.
        bool memo = s.nHoles == 0;
        Key k = memo ? key(s, true) : Key{};
        if (memo && failed.count(k)) return false;
        Candidate goal;
        bool reached = false;
        std::vector<Candidate> cands = segment(s, goal, reached);
        if (reached) {
            route.insert(route.end(), goal.steps.begin(), goal.steps.end());
            finalState = goal.s;
            return true;
        }
        for (auto& cand : cands) {
            if (outOfBudget) return false;
            size_t mark = route.size();
            route.insert(route.end(), cand.steps.begin(), cand.steps.end());
            if (dfs(cand.s, route)) return true;
            route.resize(mark);
        }
        // A search cut short by the budget has proved nothing, so it must not be recorded as a
        // failure.
        if (memo && !outOfBudget) failed.insert(k);
        return false;
    }
};

SolveResult Solver::run() {
    SolveResult res;
    const int n = L.cols * L.rows;
    // The size test matters because the code below indexes codes, goldAt and pickAt by cell
    // without further checks.
    if (L.cols < 3 || L.rows < 3 || static_cast<int>(L.codes.size()) != n || !L.inside(L.startCol, L.startRow)) {
        res.reason = "the level does not hold a whole board and a start cell on it";
        return res;
    }
    goldAt.assign(n, -1);
    pickAt.assign(n, -1);
    int golds = 0, picks = 0;
    for (int i = 0; i < n; ++i) {
        int k = L.codes[i];
        if (k == code::Gold) goldAt[i] = golds++;
        if (k == code::Drill) pickAt[i] = picks++;
        if (k == code::Door) door = i;
        if (isEntryCode(k)) {
            hasWarps = true;
            Cell e = Level::entryExit(k);
            // settle goes to the exit without a bounds check, so one bad entry hole rules out the
            // level here.
            if (!L.inside(e.col, e.row)) {
                res.reason = "an entry hole leads off the board";
                return res;
            }
        }
    }
    // Each piece has its own bit in a 64-bit word.
    if (golds > 64 || picks > 64) {
        res.reason = "more than 64 gold pieces or drill pickups";
        return res;
    }
    if (golds == 0 || door < 0) {
        res.reason = "the level needs gold and a door";
        return res;
    }
    // Three pieces give binary 111, or 7. The case of 64 is separate because shifting a 64-bit
    // value by 64 is undefined.
    allGold = golds == 64 ? ~uint64_t(0) : (uint64_t(1) << golds) - 1;

    // The player appears at its start and is first carried by the game. A
    // zero-length first step stands for the start cell, so that whatever lies
    // there is taken by a step; it is dropped when it takes nothing.
    State s0;
    s0.cell = L.index(L.startCol, L.startRow);
    Build b;
    b.st = s0;
    // Pushed directly and not through addStep, which would charge slowPerStep to a step that takes
    // no time.
    b.steps.push_back(RawStep{Move::Fall, s0.cell, s0.cell, s0.cell, 0, 0});
    enterCell(b, s0.cell);
    settle(b);
    if (b.fail || !finish(b)) {
        res.reason = "the player cannot stand anywhere from its start";
        return res;
    }
    const RawStep& first = b.steps.front();
    if (first.gold == 0 && !first.drill && !first.door) b.steps.dropFirst();
    std::vector<RawStep> route(b.steps.begin(), b.steps.end());
    finalState = b.st;
    // The first settling can already end at the door, and then no search is needed.
    bool ok = b.goal || dfs(b.st, route);
    res.states = states;
    if (!ok) {
        res.reason = outOfBudget ? "gave up: the search grew past its budget"
                                 : "no route takes every gold piece and reaches the door";
        return res;
    }
    res.solved = true;
    for (const RawStep& r : route) {
        RouteStep st;
        st.move = r.move;
        st.from = L.cellOf(r.from);
        st.to = L.cellOf(r.to);
        st.target = L.cellOf(r.target);
        st.t = r.lo;
        st.tSlow = r.hi;
        st.goldTaken = r.gold;
        st.takesDrill = r.drill;
        st.reachesDoor = r.door;
        // pad is the direction to hold, read from the two cells. Falls, digs, drills and warps get
        // "none".
        switch (r.move) {
            case Move::Walk:
            case Move::Hang: st.pad = st.to.col > st.from.col ? "right" : "left"; break;
            case Move::Climb: st.pad = st.to.row > st.from.row ? "up" : "down"; break;
            case Move::Drop: st.pad = "down"; break;
            default: st.pad = "none"; break;
        }
        if (r.move == Move::DigLeft || r.move == Move::DigRight) ++res.route.digs;
        if (r.move == Move::Drill) ++res.route.drills;
        if (r.move == Move::Warp) ++res.route.warps;
        res.route.steps.push_back(st);
    }
    // Steps hold start times only, so the total comes from the state in which the route ended.
    res.route.seconds = finalState.lo;
    res.route.secondsSlow = finalState.hi;
    return res;
}

}  // namespace

SolveResult solve(const Level& level, const SolverOptions& options) {
    Solver solver(level, options);
    return solver.run();
}

// target is written just for digs and drills, and gold, drill and door only when they apply, so a
// reader must treat a missing member as zero or false.
std::string routeToJson(const Route& route) {
    std::ostringstream out;
    char buf[64];
    out << "{\n  \"seconds\": ";
    std::snprintf(buf, sizeof buf, "%.2f", route.seconds);
    out << buf << ",\n  \"secondsSlow\": ";
    std::snprintf(buf, sizeof buf, "%.2f", route.secondsSlow);
    out << buf << ",\n  \"steps\": [";
    for (size_t i = 0; i < route.steps.size(); ++i) {
        const RouteStep& s = route.steps[i];
        out << (i ? ",\n" : "\n") << "    {\"move\": \"" << moveName(s.move) << "\", \"from\": [" << s.from.col << ", "
            << s.from.row << "], \"to\": [" << s.to.col << ", " << s.to.row << "], \"pad\": \"" << s.pad << "\"";
        if (s.move == Move::DigLeft || s.move == Move::DigRight || s.move == Move::Drill)
            out << ", \"target\": [" << s.target.col << ", " << s.target.row << "]";
        std::snprintf(buf, sizeof buf, ", \"t\": %.2f, \"tSlow\": %.2f", s.t, s.tSlow);
        out << buf;
        if (s.goldTaken) out << ", \"gold\": " << s.goldTaken;
        if (s.takesDrill) out << ", \"drill\": true";
        if (s.reachesDoor) out << ", \"door\": true";
        out << "}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

std::string routeToText(const Route& route) {
    std::ostringstream out;
    char buf[160];
    for (size_t i = 0; i < route.steps.size(); ++i) {
        const RouteStep& s = route.steps[i];
        // The name column is 9 wide to fit "dig-right", the longest move name, so the cells line
        // up.
        std::snprintf(buf, sizeof buf, "%4zu %7.2fs  %-9s (%d,%d) -> (%d,%d)", i + 1, s.t, moveName(s.move), s.from.col,
                      s.from.row, s.to.col, s.to.row);
        out << buf;
        if (s.move == Move::DigLeft || s.move == Move::DigRight || s.move == Move::Drill)
            out << "  opens (" << s.target.col << "," << s.target.row << ")";
        if (s.goldTaken) out << "  +" << s.goldTaken << " gold";
        if (s.takesDrill) out << "  +drill";
        if (s.reachesDoor) out << "  door";
        out << "\n";
    }
    std::snprintf(buf, sizeof buf, "%zu steps, %.1f s (%.1f s at the slow pace), %d digs, %d drills, %d warps\n",
                  route.steps.size(), route.seconds, route.secondsSlow, route.digs, route.drills, route.warps);
    out << buf;
    return out.str();
}

}  // namespace lvl
