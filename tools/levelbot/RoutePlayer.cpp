#include "RoutePlayer.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "board/Environment.h"
#include "characters/MainPlayer.h"
#include "level/GameScene.h"

namespace levelbot {

namespace {

constexpr float kCell = 40.f;
// A step that stops at a cell ends within this distance of its centre. The player moves
// at most 2.25 units a frame, so some frame always sees it this close.
constexpr float kStopTolerance = 1.25f;
constexpr int kStallFrames = 3;       // frames without a move, pad held, before pressing again
constexpr long kTapGap = 6;           // frames between two presses of a button
constexpr long kStartFrames = 30;     // frames the level may take to appear
constexpr long kDoorFrames = 120;     // frames the door may take after the last step

float centreOf(int cell) { return kCell * float(cell) + kCell / 2.f; }

bool horizontal(lvl::Move m) { return m == lvl::Move::Walk || m == lvl::Move::Hang; }

}  // namespace

std::string RoutePlayer::describe(const lvl::RouteStep& s) {
    char buf[160];
    switch (s.move) {
        case lvl::Move::DigLeft:
        case lvl::Move::DigRight:
        case lvl::Move::Drill:
            std::snprintf(buf, sizeof buf, "%s at (%d,%d) opening (%d,%d)", lvl::moveName(s.move), s.from.col,
                          s.from.row, s.target.col, s.target.row);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%s (%d,%d) -> (%d,%d)", lvl::moveName(s.move), s.from.col, s.from.row,
                          s.to.col, s.to.row);
            break;
    }
    return buf;
}

RoutePlayer::RoutePlayer(const lvl::Route& route, eng::Host& host, int level, std::ostream* trace)
    : route_(route), touches_(host), level_(level), trace_(trace) {}

Seen RoutePlayer::observe() const {
    Seen s;
    const GameScene* scene = GameScene::instance;
    if (!scene || !scene->isLevelBuilt() || !scene->getMainPlayer()) return s;
    const MainPlayer* p = scene->getMainPlayer();
    s.running = true;
    s.x = p->getPositionX();
    s.y = p->getPositionY();
    s.col = int(std::floor(s.x / kCell));
    s.row = int(std::floor(s.y / kCell));
    s.action = static_cast<int>(p->getCurrentAction());
    s.dead = p->getDeadStatus();
    s.travelling = scene->isPlayerInBlackHole() || p->getInBlackHole();
    s.visible = p->isVisible();
    s.drills = scene->getDrillQuantity();
    s.goldLeft = scene->getGoldLeft();
    return s;
}

int RoutePlayer::tileAt(int col, int row) const {
    const GameScene* scene = GameScene::instance;
    const Environment* tile = scene ? scene->getTileAt(col, row) : nullptr;
    return tile ? static_cast<int>(tile->getEnvironmentType()) : static_cast<int>(EnvironmentType::Stone1);
}

const lvl::RouteStep* RoutePlayer::next() const {
    return index_ + 1 < route_.steps.size() ? &route_.steps[index_ + 1] : nullptr;
}

RoutePlayer::End RoutePlayer::endOf(size_t i) const {
    if (i + 1 >= route_.steps.size()) return End::Centre;
    const lvl::RouteStep& cur = route_.steps[i];
    const lvl::RouteStep& nx = route_.steps[i + 1];
    // From here the game carries the player; the push off an edge needs no pad.
    if (nx.move == lvl::Move::Fall) return End::Enter;
    // A black hole only takes a centre close to its own.
    if (nx.move == lvl::Move::Warp) return End::Centre;
    if (horizontal(cur.move) && horizontal(nx.move) && cur.pad == nx.pad) return End::Enter;
    if (cur.move == lvl::Move::Climb && nx.move == lvl::Move::Climb && cur.pad == nx.pad) return End::Enter;
    return End::Centre;
}

bool RoutePlayer::landedIn(const lvl::Cell& cell, const Seen& s) const {
    return s.col == cell.col && s.row == cell.row && std::fabs(s.y - centreOf(cell.row)) < 0.01f &&
           s.action != static_cast<int>(characterAction::Fall) && s.y == prev_.y && !s.travelling;
}

bool RoutePlayer::settled(const Seen& s) const {
    return s.x == prev_.x && s.y == prev_.y && s.action != static_cast<int>(characterAction::Fall) &&
           !s.travelling;
}

RoutePlayer::Status RoutePlayer::fail(const std::string& why) {
    touches_.releaseAll();
    failure_ = why;
    return Status::Failed;
}

void RoutePlayer::startStep(long frame, const Seen& s) {
    const lvl::RouteStep& step = route_.steps[index_];
    stepFrames_ = 0;
    const double end = index_ + 1 < route_.steps.size() ? route_.steps[index_ + 1].tSlow : route_.secondsSlow;
    stepBudget_ = long(60.0 * (3.0 * (end - step.tSlow) + 2.0));
    drillsAtStart_ = s.drills;
    if (trace_) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "frame %5ld  step %3zu/%zu  %-36s player (%.2f, %.2f)\n", frame, index_ + 1,
                      route_.steps.size(), describe(step).c_str(), s.x, s.y);
        *trace_ << buf;
    }
}

bool RoutePlayer::playStep(const lvl::RouteStep& step, const Seen& s) {
    const float tx = centreOf(step.to.col), ty = centreOf(step.to.row);
    const bool inTo = s.col == step.to.col && s.row == step.to.row;
    const bool atFrom = s.col == step.from.col && s.row == step.from.row;
    const lvl::RouteStep* nx = next();
    // A black hole may take the player before its centre is quite at the cell's.
    if (nx && nx->move == lvl::Move::Warp && s.travelling) return true;
    const End end = endOf(index_);

    switch (step.move) {
        case lvl::Move::Walk:
        case lvl::Move::Hang: {
            if (inTo && (end == End::Enter || std::fabs(s.x - tx) <= kStopTolerance)) return true;
            Pad dir = step.pad == "right" ? Pad::Right : Pad::Left;
            if (s.row == step.to.row && end == End::Centre) dir = s.x < tx ? Pad::Right : Pad::Left;
            touches_.pad(dir);
            return false;
        }
        case lvl::Move::Climb: {
            if (inTo && (end == End::Enter || std::fabs(s.y - ty) <= kStopTolerance)) return true;
            Pad dir = step.pad == "up" ? Pad::Up : Pad::Down;
            if (s.col == step.to.col && end == End::Centre) dir = s.y < ty ? Pad::Up : Pad::Down;
            touches_.pad(dir);
            return false;
        }
        case lvl::Move::Drop: {
            if (end == End::Enter ? inTo : landedIn(step.to, s)) return true;
            // Down once to let go of the chain; nothing while falling.
            const bool onChain = atFrom && s.y > centreOf(step.from.row) - 1.f;
            touches_.pad(onChain ? Pad::Down : Pad::None);
            return false;
        }
        case lvl::Move::Fall:
            touches_.pad(Pad::None);
            return landedIn(step.to, s);
        case lvl::Move::DigLeft:
        case lvl::Move::DigRight: {
            touches_.pad(Pad::None);
            if (tileAt(step.target.col, step.target.row) == static_cast<int>(EnvironmentType::DugHole)) return true;
            if (settled(s) && atFrom && !touches_.pressing() && sinceTap_ >= kTapGap) {
                touches_.press(step.move == lvl::Move::DigLeft ? Button::DigLeft : Button::DigRight);
                sinceTap_ = 0;
            }
            return false;
        }
        case lvl::Move::Drill: {
            touches_.pad(Pad::None);
            const auto kind = static_cast<EnvironmentType>(tileAt(step.target.col, step.target.row));
            if (!isStoneEnvironment(kind)) return inTo;  // bored through: the player stands in the stone's cell
            if (s.drills == drillsAtStart_ && s.drills > 0 && settled(s) && atFrom && !touches_.pressing() &&
                sinceTap_ >= kTapGap) {
                touches_.press(Button::Drill);
                sinceTap_ = 0;
            }
            return false;
        }
        case lvl::Move::Warp:
            touches_.pad(Pad::None);
            return !s.travelling && s.visible && inTo;
    }
    return false;
}

RoutePlayer::Status RoutePlayer::beforeFrame(long frame) {
    touches_.lift();  // a button pressed before the last frame acts in the next one
    if (GameScene::mGameLevel != level_) {
        touches_.releaseAll();
        return Status::Completed;
    }
    seen_ = observe();
    if (!seen_.running) {
        if (++waitFrames_ > kStartFrames) return fail("the level did not start");
        return Status::Playing;
    }
    if (!started_) {
        started_ = true;
        prev_ = seen_;
        waitFrames_ = 0;
        if (route_.steps.empty()) return fail("the route has no steps");
        startStep(frame, seen_);
        if (seen_.col != route_.steps[0].from.col || seen_.row != route_.steps[0].from.row)
            return fail("the player does not start in the route's first cell");
    }
    if (seen_.dead) return fail("the player died");
    if (index_ >= route_.steps.size()) {
        touches_.releaseAll();
        if (++waitFrames_ > kDoorFrames) return fail("the route ended but the level did not complete");
        prev_ = seen_;
        return Status::Playing;
    }
    if (++stepFrames_ > stepBudget_) return fail("the step did not finish in time");

    // A step that ends this frame hands over to the next at once, so that no frame is
    // spent without touches; a few steps can end together (a walk into a fall that the
    // player already finished, say).
    for (int guard = 0; guard < 4 && index_ < route_.steps.size(); ++guard) {
        if (!playStep(route_.steps[index_], seen_)) break;
        ++index_;
        if (index_ >= route_.steps.size()) break;
        const lvl::RouteStep& step = route_.steps[index_];
        startStep(frame, seen_);
        if (seen_.col != step.from.col || seen_.row != step.from.row)
            return fail("off the route: the step starts elsewhere");
    }

    // A held pad with a player that stands still: press again (the pad only sends a
    // direction when the finger goes down or turns).
    if (touches_.heldPad() != Pad::None && seen_.x == prev_.x && seen_.y == prev_.y && !seen_.travelling) {
        if (++stalled_ >= kStallFrames) {
            touches_.repress();
            stalled_ = 0;
        }
    } else {
        stalled_ = 0;
    }
    prev_ = seen_;
    ++sinceTap_;
    return Status::Playing;
}

}  // namespace levelbot
