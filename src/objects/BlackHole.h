#pragma once
// A black hole on the board. An entry hole carries a character whose centre enters its
// 24-unit square to its exit point; an exit hole is only a picture.
#include "engine/core/Geometry.h"
#include "engine/render/Sprite.h"
#include "objects/BlackHoleType.h"

namespace eng {
class Action;
}

class BlackHole : public eng::Sprite {
public:
    static BlackHole* create(BlackHoleType type);
    ~BlackHole() override;

    virtual const eng::Vec2& getOutPos() const { return outPos; }
    virtual void setOutPos(const eng::Vec2& pos) { outPos = pos; }

    virtual bool initEntity(BlackHoleType type);
    virtual void initAnimation();
    // The 24-unit entry square centred on the hole.
    virtual eng::Rect getBlackHoleRect() const;

    BlackHoleType getBlackHoleType() const { return blackHoleType; }
    const eng::Size& getHoleSize() const { return holeSize; }

protected:
    BlackHole() = default;

private:
    eng::Vec2 outPos;
    eng::Size holeSize;
    BlackHoleType blackHoleType = BlackHoleType::In;
    eng::Action* holeAnimation = nullptr;  // retained
};
