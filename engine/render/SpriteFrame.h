#pragma once
// A named region of a texture, and the cache of frames loaded from sprite sheets.
//
// Sheet format: an XML property list (.plist) with a "frames" dictionary, one entry per
// frame name holding "frame" = "{{x,y},{w,h}}" (pixels in the texture, top-left origin),
// "offset" = "{dx,dy}" (centre of the trimmed rect relative to the centre of the
// untrimmed picture, y up), "rotated" = <false/> (<true/>: the picture is stored turned
// a quarter clockwise, so its area in the texture is h wide and w high) and
// "sourceSize" = "{w,h}" (the untrimmed size); and a "metadata" dictionary with "textureFileName" (relative to the
// plist's folder) and "size" = "{w,h}".
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Texture;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture* texture);  // the whole texture
    ~SpriteFrame() override;
    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }            // in the texture, top-left origin
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }  // untrimmed

protected:
    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();
    // Loads a sheet (plist + its texture) through FileUtils. False (logged once) if the
    // sheet or its texture is missing or malformed; frames already loaded stay.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Parses a frame list from memory (the fuzz target uses this); texture may be null.
    bool addSpriteFramesWithData(const std::string& plistText, Texture* texture);
    // nullptr (logged once per name) when the name is unknown; never crashes.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasFrame(const std::string& name) const;
    std::vector<std::string> frameNames() const;
    void removeAll();

private:
    struct Impl;
    Impl* impl_ = nullptr;
    SpriteFrameCache();
    ~SpriteFrameCache();
};

// Frames with a delay per frame and a loop count, for Animate. Built once, run often.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops = 1);
    // Frames by name from the cache; missing names are skipped.
    static Animation* createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame,
                                           unsigned loops = 1);
    ~Animation() override;
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }

protected:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
};

}  // namespace eng
