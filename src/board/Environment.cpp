/*
 * Implements a board cell that changes kind in place. environmentType is what the cell is now and
 * createdType is what it refills to, so digging changes the first alone while drilling overwrites
 * both. A dug brick passes through setTemporaryEmpty and then recoverFromTemporaryEmpty, whose
 * retained sequence ends in finishRecover. The kind switches at once and the picture follows
 * later, so rules must be based on the kind, not on the frame shown.
 */
#include "board/Environment.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace {

// Indexed by the number of the EnvironmentType, so the order must follow the enum: Ladder is 12
// and finds ladder.png. Empty and DugHole share the blank frame.
const char* const kFrameNames[] = {
    "empty.png",  "empty.png",  "brick1.png", "brick2.png", "brick3.png", "brick4.png", "brick5.png",
    "stone1.png", "stone2.png", "stone3.png", "stone4.png", "stone5.png", "ladder.png", "chain.png",
};

bool isKnownType(EnvironmentType t) {
    const int v = static_cast<int>(t);
    return v >= 0 && v <= 13;
}

}  // namespace

const char* Environment::frameNameForType(EnvironmentType type) {
    return isKnownType(type) ? kFrameNames[static_cast<int>(type)] : nullptr;
}

Environment* Environment::create(EnvironmentType type, const eng::Vec2& indexInBoard) {
    auto* tile = new Environment();
    if (!tile->initEntity(type, indexInBoard)) {
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

Environment::~Environment() {
    if (recoverSequence) recoverSequence->release();
    if (recoverAnimation) recoverAnimation->release();
}

bool Environment::initEntity(EnvironmentType type, const eng::Vec2& index) {
    // A missing frame leaves an empty sprite (drawn as nothing) rather than no tile.
    if (!eng::Sprite::init()) return false;
    // Set first because setImageByType does nothing for a kind outside 0..13, which would leave
    // the sprite without a frame.
    setSpriteFrame("empty.png");
    environmentType = createdType = type;
    indexInBoard = index;
    setImageByType(type);
    disableFallTag = -1;
    digAbility = drillAbility = false;
    setAbilities(type);
    envSize = getContentSize();
    if (digAbility) initAnimation();
    return true;
}

void Environment::setAbilities(EnvironmentType type) {
    if (!isKnownType(type)) return;
    digAbility = isBrickEnvironment(type);
    drillAbility = isStoneEnvironment(type);
}

void Environment::setImageByType(EnvironmentType type) {
    const char* name = frameNameForType(type);
    if (name) setSpriteFrame(name);
}

void Environment::initAnimation() {
    // A second run would overwrite the retained pointers and leak the actions behind them.
    if (recoverAnimation) return;
    std::vector<std::string> names;
    char name[32];
    for (int i = 1; i <= 6; ++i) {
        std::snprintf(name, sizeof name, "breakRecover_%i.png", i);
        names.emplace_back(name);
    }
    auto* animation = eng::Animation::createWithFrameNames(names, 0.05f, 1);
    recoverAnimation = eng::Animate::create(animation);
    recoverAnimation->retain();
    recoverSequence = eng::Sequence::create(
        {static_cast<eng::FiniteTimeAction*>(recoverAnimation), eng::CallFunc::create([this] { finishRecover(); })});
    // The retain keeps the sequence alive between refills, as the same object is run again each
    // time the brick is dug.
    recoverSequence->retain();
}

eng::Rect Environment::getEnvRect() const {
    const eng::Vec2& p = getPosition();
    const eng::Vec2& a = getAnchorPoint();
    // The width serves for both sides. With a width of 40, an anchor of 0.5 and a position of 100,
    // the square spans 80 to 120.
    const float side = envSize.width;
    return eng::Rect(p.x - a.x * side, p.y - a.y * side, side, side);
}

void Environment::destroyStone() {
    environmentType = createdType = EnvironmentType::Empty;
    setSpriteFrame("empty.png");
    // The tag holds the orderInArr of the enemy caught in this cell, and -1 means that none is.
    disableFallTag = -1;
    digAbility = drillAbility = false;
}

void Environment::setTemporaryEmpty() {
    // A brick dug again while it still refills: its animation must not paint it back.
    if (recoverSequence) stopAction(recoverSequence);
    setSpriteFrame("empty.png");
    digAbility = false;
    environmentType = EnvironmentType::DugHole;
}

void Environment::recoverFromTemporaryEmpty() {
    // From here on collision tests see the created kind again, although the picture is still
    // filling up.
    environmentType = createdType;
    disableFallTag = -1;
    digAbility = drillAbility = false;
    setAbilities(environmentType);
    if (recoverSequence) {
        runAction(recoverSequence);
    } else {
        finishRecover();
    }
}

void Environment::finishRecover() { setImageByType(environmentType); }

void Environment::setEnvironmentSize(float size) {
    const eng::Size& content = getContentSize();
    // Without a frame there is nothing to fit; keep the scale finite.
    if (content.width > 0.f) setScaleX(size / content.width);
    if (content.height > 0.f) setScaleY(size / content.height);
    // Follows the drawn size instead of the frame's own size, so that getEnvRect matches what is
    // on screen.
    envSize = eng::Size(size, size);
}
