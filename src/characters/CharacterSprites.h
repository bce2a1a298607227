#pragma once
// What the player and the enemies build their pictures from: creation from a first frame,
// sizing to one board cell, and the retained animations they keep for their whole life.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace eng {
class Action;
class Animation;
}  // namespace eng

namespace characters {

// A new autoreleased T showing frameName, set up by its initEntity; nullptr when the frame
// is not in the frame cache.
template <class T>
T* createCharacter(const char* frameName) {
    auto* character = new T();
    if (!character->initWithSpriteFrameName(frameName)) {
        delete character;
        return nullptr;
    }
    character->initEntity();
    character->autorelease();
    return character;
}

// Scales the sprite so that its picture fills a cell x cell square; the factors used are
// stored in scaleX and scaleY (1 on an axis where the picture has no size).
void scaleToCell(eng::Sprite& sprite, float cell, float& scaleX, float& scaleY);

// The frames named by a printf pattern with 1..count, one play through.
eng::Animation* framesAnimation(const char* pattern, int count, float delay);

// A retained animation repeated forever, or nullptr when none of its frames exist (a loop
// over nothing would never advance).
eng::Action* retainedLoop(const std::vector<std::string>& names, float delay);
eng::Action* retainedLoop(const char* pattern, int count, float delay);

// Releases a retained action, if any, and clears the pointer.
void releaseAction(eng::Action*& action);

}  // namespace characters
