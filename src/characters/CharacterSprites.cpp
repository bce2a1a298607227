/*
 * Turns numbered frame names into animations and fits sprites to a board cell. Both retainedLoop
 * forms end in the one that takes a list of names, and the action returned carries one reference,
 * which the owner gives back through releaseAction.
 */
#include "characters/CharacterSprites.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace characters {

namespace {
// Numbering starts at 1: "enemy_1_walk_%i.png" with count 4 gives enemy_1_walk_1.png to
// enemy_1_walk_4.png. The pattern must hold exactly one int conversion.
std::vector<std::string> frameNames(const char* pattern, int count) {
    std::vector<std::string> names;
    names.reserve(count);
    char name[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return names;
}
}  // namespace

void scaleToCell(eng::Sprite& sprite, float cell, float& scaleX, float& scaleY) {
    const eng::Size content = sprite.getContentSize();
    // Each axis has its own factor, so proportions may change: a 50 x 80 picture in a cell of 40
    // gets 0.8 and 0.5.
    scaleX = content.width > 0.f ? cell / content.width : 1.f;
    scaleY = content.height > 0.f ? cell / content.height : 1.f;
    sprite.setScaleX(scaleX);
    sprite.setScaleY(scaleY);
}

eng::Animation* framesAnimation(const char* pattern, int count, float delay) {
    return eng::Animation::createWithFrameNames(frameNames(pattern, count), delay, 1);
}

eng::Action* retainedLoop(const std::vector<std::string>& names, float delay) {
    auto* animation = eng::Animation::createWithFrameNames(names, delay, 1);
    if (!animation || animation->getFrames().empty()) return nullptr;
    auto* action = eng::RepeatForever::create(eng::Animate::create(animation));
    action->retain();
    return action;
}

eng::Action* retainedLoop(const char* pattern, int count, float delay) {
    return retainedLoop(frameNames(pattern, count), delay);
}

void releaseAction(eng::Action*& action) {
    if (action) action->release();
    action = nullptr;
}

}  // namespace characters
