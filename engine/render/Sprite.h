#pragma once
// A node that draws a sprite frame (or a whole texture). Anchor (0.5, 0.5); content
// size = the frame's untrimmed size. A sprite without a frame draws nothing.
#include <string>

#include "engine/core/Node.h"

namespace eng {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    static Sprite* create();                                      // no picture
    static Sprite* create(const std::string& imageFile);          // via TextureCache; nullptr if not loadable
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);  // nullptr if unknown
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& imageFile);
    bool initWithTexture(Texture* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);  // unknown name: keeps the current frame
    SpriteFrame* getSpriteFrame() const { return frame_; }
    void setTexture(Texture* texture);                   // whole texture as the frame
    Texture* getTexture() const;

    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedY() const { return flippedY_; }

    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t displayedOpacity) override;

protected:
    SpriteFrame* frame_ = nullptr;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace eng
