#pragma once
// Small helpers shared by the level objects' set-up.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace objects {

// Initialises `sprite` from a frame; a frame missing from the sheets leaves it without a
// picture (content size 0) instead of failing the level.
inline void initFromFrame(eng::Sprite* sprite, const std::string& frame) {
    if (!sprite->initWithSpriteFrameName(frame)) sprite->init();
}

// 40 / h, or 1 for a picture of no height (a missing frame).
inline float fitScale(float target, float size) { return size > 0.f ? target / size : 1.f; }

// Frame names "<prefix><i>.png" for i = first .. last.
inline std::vector<std::string> numberedFrames(const char* prefix, int first, int last) {
    std::vector<std::string> names;
    char buf[128];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buf, sizeof buf, "%s%i.png", prefix, i);
        names.emplace_back(buf);
    }
    return names;
}

}  // namespace objects
