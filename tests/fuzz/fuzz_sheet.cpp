// Fuzzes the sprite-sheet frame list parser: any bytes must be rejected or parsed
// without a crash, and every frame it accepts must lie inside the texture.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Texture* texture = [] {
        std::vector<uint8_t> px(64 * 32 * 4, 255);
        eng::Texture* t = eng::Texture::createFromPixels(64, 32, px.data());
        t->retain();
        eng::AutoreleasePool::current().drain();
        return t;
    }();
    auto* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithData(std::string(reinterpret_cast<const char*>(data), size), texture);
    for (const std::string& name : cache->frameNames()) {
        eng::SpriteFrame* f = cache->getSpriteFrameByName(name);
        const eng::Rect& r = f->getRect();
        const float w = f->isRotated() ? r.size.height : r.size.width;
        const float h = f->isRotated() ? r.size.width : r.size.height;
        if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > 64 || r.origin.y + h > 32) std::abort();
        if (f->getOriginalSize().width <= 0 || f->getOriginalSize().height <= 0) std::abort();
    }
    cache->removeAll();
    eng::AutoreleasePool::current().drain();
    return 0;
}
