/*
 * Builds sprites and turns each one into a single textured quad per draw. The factories allocate,
 * run an init function and hand back an autoreleased sprite, or nullptr when init fails. Whatever
 * the picture comes from (file, texture, frame or frame name), it ends up as one retained
 * SpriteFrame in frame_, and draw() reads the texture, rectangle, offset and untrimmed size from
 * there.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace eng {

Sprite* Sprite::create() { return createAuto<Sprite>(); }

// The sprite is autoreleased only after a successful init, so the failure path can delete it
// outright. The factories below follow the same pattern.
Sprite* Sprite::create(const std::string& imageFile) {
    auto* s = new Sprite();
    if (s->initWithFile(imageFile)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrameName(name)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture* t = TextureCache::getInstance()->addImage(imageFile);
    return t && initWithTexture(t);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture || !init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

// An unknown name comes back from the cache as nullptr, which initWithSpriteFrame() turns into
// false.
bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

// The sprite holds its own reference, so the frame stays valid after the cache drops it. Clearing
// the frame leaves the content size as it was.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == frame_) return;
    if (frame) frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    if (frame_) setContentSize(frame_->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) setSpriteFrame(f);
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    // The whole of this texture is already shown, so no new frame is built.
    if (frame_ && frame_->getTexture() == texture && frame_->getRect().size == texture->getContentSize()) return;
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    if (!frame_) return;
    Texture* tex = frame_->getTexture();
    // The pixel sizes are divisors below, so an empty texture has to stop here.
    if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;

    const Rect& r = frame_->getRect();
    const Size& full = frame_->getOriginalSize();
    const Vec2& off = frame_->getOffset();
    const float w = r.size.width, h = r.size.height;

    // The trimmed picture sits inside the untrimmed box, its centre moved by the offset.
    float x0 = (full.width - w) * 0.5f + off.x;
    float y0 = (full.height - h) * 0.5f + off.y;
    // Mirrors about the untrimmed box, not the picture, so the trimmed margins change sides. With
    // a full width of 100, a picture width of 60 and an offset of 10, x0 is 20 + 10 = 30, and
    // flipped it becomes 100 - 30 - 60 = 10.
    if (flippedX_) x0 = full.width - x0 - w;
    if (flippedY_) y0 = full.height - y0 - h;
    const float x1 = x0 + w, y1 = y0 + h;

    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    // Texture coordinates of the picture's corners: bottom-left, bottom-right,
    // top-right, top-left (v grows downwards in the texture).
    float u[4], v[4];
    if (!frame_->isRotated()) {
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + w) / tw;
        const float v0 = r.origin.y / th, v1 = (r.origin.y + h) / th;
        u[0] = u0; v[0] = v1;
        u[1] = u1; v[1] = v1;
        u[2] = u1; v[2] = v0;
        u[3] = u0; v[3] = v0;
    } else {
        // Stored turned a quarter clockwise: the picture's top-left is at the area's
        // top-right, its bottom-left at the area's top-left.
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + h) / tw;
        // The rect keeps the upright size, so w and h trade places in the texture: a 20 x 10
        // picture at the origin of a 100 x 100 texture ends at u1 = 0.1 and v1 = 0.2.
        const float v0 = r.origin.y / th, v1 = (r.origin.y + w) / th;
        u[0] = u0; v[0] = v0;
        u[1] = u0; v[1] = v1;
        u[2] = u1; v[2] = v1;
        u[3] = u1; v[3] = v0;
    }
    // The position was mirrored above; this mirrors the contents by trading texture coordinates
    // between the left and right corners. The corner positions keep their order.
    if (flippedX_) {
        std::swap(u[0], u[1]); std::swap(v[0], v[1]);
        std::swap(u[2], u[3]); std::swap(v[2], v[3]);
    }
    if (flippedY_) {
        std::swap(u[0], u[3]); std::swap(v[0], v[3]);
        std::swap(u[1], u[2]); std::swap(v[1], v[2]);
    }

    Quad q;
    q.texture = tex;
    q.globalZ = getGlobalZOrder();
    // Placeholder: RenderQueue::add() assigns the real submission order.
    q.order = 0;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Color3B& c = getColor();
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toWorld.apply(corners[i]);
        q.v[i] = QuadVertex{p.x, p.y, u[i], v[i], c.r, c.g, c.b, displayedOpacity};
    }
    queue.add(q);
}

}  // namespace eng
