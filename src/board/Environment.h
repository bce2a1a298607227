#pragma once
// One cell of the board: a sprite showing a brick, a stone, a ladder, a chain or nothing,
// with its kind, its dig and drill abilities, its place in the board and the enemy held
// in it while it is a dug hole. A cell changes kind in place and is never removed.
#include <cstdint>

#include "board/EnvironmentType.h"
#include "engine/render/Sprite.h"

namespace eng {
class Action;
}

class Environment : public eng::Sprite {
public:
    static Environment* create(EnvironmentType type, const eng::Vec2& indexInBoard);
    ~Environment() override;

    bool initEntity(EnvironmentType type, const eng::Vec2& indexInBoard);
    // Shows the frame of a kind; a value outside 0..13 changes nothing.
    void setImageByType(EnvironmentType type);
    // The refill animation (bricks only): six frames at 0.05 s, then finishRecover.
    void initAnimation();

    EnvironmentType getEnvironmentType() const { return environmentType; }
    EnvironmentType getCreatedType() const { return createdType; }
    // The collision square: origin = position - anchor * envSize width, side envSize width.
    eng::Rect getEnvRect() const;
    // A drilled stone: open space for the rest of the level.
    void destroyStone();
    // A dug brick: shows nothing, kind DugHole, created kind kept for the refill.
    void setTemporaryEmpty();
    // The dug hole refills: the kind is back at once, the refill animation runs.
    void recoverFromTemporaryEmpty();
    void finishRecover();
    // Scales the sprite to be drawn size by size.
    void setEnvironmentSize(float size);
    const eng::Size& getEnvSize() const { return envSize; }
    bool hasRecoverAnimation() const { return recoverAnimation != nullptr; }

    virtual int32_t getDisableFallTag() const { return disableFallTag; }
    virtual void setDisableFallTag(int32_t tag) { disableFallTag = tag; }
    virtual eng::Vec2 getIndexInBoard() const { return indexInBoard; }
    virtual void setIndexInBoard(const eng::Vec2& index) { indexInBoard = index; }
    virtual bool getDigAbility() const { return digAbility; }
    virtual bool getDrillAbility() const { return drillAbility; }

    // Frame name of a kind ("empty.png", "brick1.png", ...); nullptr outside 0..13.
    static const char* frameNameForType(EnvironmentType type);

private:
    void setAbilities(EnvironmentType type);

    EnvironmentType environmentType = EnvironmentType::Empty;
    EnvironmentType createdType = EnvironmentType::Empty;
    eng::Vec2 indexInBoard;
    int32_t disableFallTag = -1;
    bool digAbility = false;
    bool drillAbility = false;
    eng::Size envSize;
    eng::Action* recoverAnimation = nullptr;  // retained
    eng::Action* recoverSequence = nullptr;   // retained: the animation, then finishRecover
};
