/*
 * Reads sprite sheets into named, reference-counted frames and groups frames into animations. A
 * sheet loaded from a file is parsed twice: once to find its texture's name, then again with the
 * texture loaded so that each rectangle can be checked against it. Entries that pass go into the
 * cache's map, which holds one reference per frame, while each frame holds one on its texture. A
 * bad entry is skipped and makes the load return false, but the good ones stay. Animations retain
 * their frames, so they do not depend on the cache afterwards.
 */
#include "engine/render/SpriteFrame.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {

// ---- SpriteFrame -------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    // The frame keeps its texture alive through its own reference, released in the destructor.
    // Callers get an autoreleased frame and must retain it to keep it.
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    if (texture) texture->retain();
    f->rect_ = rectInPixels;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    const Size s = texture->getContentSize();
    return create(texture, Rect(0, 0, s.width, s.height), false, Vec2::ZERO, s);
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

// ---- sheet parsing -------------------------------------------------------------------

namespace {

// Largest magnitude accepted for a number in a sheet. Floats hold whole numbers exactly up to
// 16777216, so sums of whole pixels such as x + w stay exact in fitsTexture().
constexpr float kMaxCoordinate = 65536.f;

// Reads exactly `count` numbers out of a "{{x,y},{w,h}}" / "{x,y}" string. Braces,
// commas and spaces separate them; anything else makes the string malformed.
bool parseNumbers(const char* text, float* out, int count) {
    if (!text) return false;
    int found = 0;
    const char* p = text;
    while (*p) {
        const char c = *p;
        // Separators are skipped without checking how they nest, so "1 2 3 4" reads the same as
        // "{{1,2},{3,4}}".
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod leaves end at p when no number starts there; without this return the loop would
        // never advance.
        if (end == p) return false;
        // Tested before the store, so a surplus number fails the string instead of writing past
        // the end of out.
        if (found == count) return false;
        // strtod also accepts "inf" and "nan", which must not reach the geometry.
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
        out[found++] = float(v);
        p = end;
    }
    return found == count;
}

using tinyxml2::XMLElement;

// The value element that follows <key>name</key> in a plist <dict>, or nullptr.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    if (!dict) return nullptr;
    // Looks at direct children only, so a key inside a nested <dict> is not found. The first match
    // wins.
    for (const XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const char* t = k->GetText();
        // If the value is missing, this is the following <key> element. Callers therefore check
        // the element's name before using it.
        if (t && std::string(t) == name) return k->NextSiblingElement();
    }
    return nullptr;
}

// Returns nullptr when the key is absent or its value is not a <string>, but "" for an empty one.
// An empty "offset" thus makes parseNumbers() fail rather than fall back to the default. The
// pointer belongs to the XML document and dies with it.
const char* stringValue(const XMLElement* dict, const char* name) {
    const XMLElement* v = dictValue(dict, name);
    if (!v || std::string(v->Name()) != "string") return nullptr;
    const char* t = v->GetText();
    return t ? t : "";
}

bool isDict(const XMLElement* e) { return e && std::string(e->Name()) == "dict"; }

// One entry before it becomes a SpriteFrame. The rect's size is that of the upright picture, even
// when rotated is set.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
};

// One frame entry. Accepts the current key names and the older ones
// (textureRect / spriteOffset / spriteSourceSize / textureRotated).
bool parseFrame(const XMLElement* d, ParsedFrame& out) {
    float r[4];
    const char* frame = stringValue(d, "frame");
    if (!frame) frame = stringValue(d, "textureRect");
    // Also covers an entry with neither key: parseNumbers() returns false for nullptr.
    if (!parseNumbers(frame, r, 4)) return false;
    if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0) return false;
    out.rect = Rect(r[0], r[1], r[2], r[3]);

    float o[2] = {0, 0};
    const char* offset = stringValue(d, "offset");
    if (!offset) offset = stringValue(d, "spriteOffset");
    // A missing offset means zero, but a malformed one rejects the entire entry.
    if (offset && !parseNumbers(offset, o, 2)) return false;
    out.offset = Vec2(o[0], o[1]);

    // Without a source size the picture counts as untrimmed, and the rect's own width and height
    // are used.
    float s[2] = {r[2], r[3]};
    const char* source = stringValue(d, "sourceSize");
    if (!source) source = stringValue(d, "spriteSourceSize");
    if (source && !parseNumbers(source, s, 2)) return false;
    if (s[0] <= 0 || s[1] <= 0) return false;
    out.source = Size(s[0], s[1]);

    const XMLElement* rot = dictValue(d, "rotated");
    if (!rot) rot = dictValue(d, "textureRotated");
    // A plist boolean is an empty element whose name is the value, <true/> or <false/>. A missing
    // key or any other element counts as not rotated.
    out.rotated = rot && std::string(rot->Name()) == "true";
    return true;
}

// The frame's area inside the texture (rotated frames are stored turned by 90 degrees).
bool fitsTexture(const ParsedFrame& f, const Texture* t) {
    if (!t) return true;
    // A rotated 30 x 50 frame at (10, 20) covers 50 x 30 pixels, so the texture must be at least
    // 60 wide and 50 high.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x + w <= float(t->getPixelsWide()) && f.rect.origin.y + h <= float(t->getPixelsHigh());
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

struct SpriteFrameCache::Impl {
    std::unordered_map<std::string, SpriteFrame*> frames;

    // A later frame replaces an earlier one of the same name. The retain comes before the release,
    // so storing the frame already held under that name cannot drop its last reference in between.
    void put(const std::string& name, SpriteFrame* f) {
        f->retain();
        auto it = frames.find(name);
        if (it != frames.end()) {
            it->second->release();
            it->second = f;
        } else {
            frames.emplace(name, f);
        }
    }

    // Parses the document; adds the good frames. `texture` may be null. `textureName`
    // receives metadata.textureFileName when present. `source` names the sheet in logs.
    bool parse(const std::string& text, Texture* texture, std::string* textureName, const std::string& source,
               bool addFrames) {
        // Owns all the elements and text pointers used below, so names must be copied before this
        // function returns; the map's string keys do that.
        tinyxml2::XMLDocument doc;
        if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
            logOnce("sheet-xml:" + source, "sprite sheet %s is not valid XML", source.c_str());
            return false;
        }
        const XMLElement* plist = doc.FirstChildElement("plist");
        const XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
        const XMLElement* framesDict = dictValue(root, "frames");
        if (!isDict(framesDict)) {
            logOnce("sheet-frames:" + source, "sprite sheet %s has no frame list", source.c_str());
            return false;
        }
        if (textureName) {
            const XMLElement* meta = dictValue(root, "metadata");
            const char* tex = isDict(meta) ? stringValue(meta, "textureFileName") : nullptr;
            if (tex && *tex) *textureName = tex;
        }
        // The first pass ends here, before any frame is checked or stored.
        if (!addFrames) return true;

        bool allGood = true;
        for (const XMLElement* k = framesDict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            const char* name = k->GetText();
            const XMLElement* d = k->NextSiblingElement();
            ParsedFrame pf;
            // The order matters: parseFrame() needs a <dict>, and fitsTexture() needs the rect
            // that parseFrame() filled in. With no texture the bounds check passes.
            if (!name || !*name || !isDict(d) || !parseFrame(d, pf) || !fitsTexture(pf, texture)) {
                allGood = false;
                // One line per sheet, naming the first bad entry.
                logOnce("sheet-entry:" + source, "sprite sheet %s: bad frame entry '%s'", source.c_str(),
                        name ? name : "");
                continue;
            }
            put(name, SpriteFrame::create(texture, pf.rect, pf.rotated, pf.offset, pf.source));
        }
        return allGood;
    }
};

namespace {
SpriteFrameCache* frameCacheInstance = nullptr;
}

SpriteFrameCache::SpriteFrameCache() : impl_(new Impl) {}

SpriteFrameCache::~SpriteFrameCache() {
    // Has to run while impl_ still exists, since the map holds the references to release.
    removeAll();
    delete impl_;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!frameCacheInstance) frameCacheInstance = new SpriteFrameCache();
    return frameCacheInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete frameCacheInstance;
    frameCacheInstance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    auto text = FileUtils::getInstance()->getStringFromFile(plistPath);
    if (!text) {
        logOnce("sheet-missing:" + plistPath, "sprite sheet not found: %s", plistPath.c_str());
        return false;
    }
    // First pass: the texture name (default: the sheet's name with .png).
    std::string textureName;
    // Passing false means a sheet whose texture then fails to load leaves the cache unchanged.
    if (!impl_->parse(*text, nullptr, &textureName, plistPath, false)) return false;
    std::string texturePath;
    if (!textureName.empty()) {
        // A name starting with '/' is used as it stands; any other is taken relative to the
        // sheet's folder.
        texturePath = textureName[0] == '/' ? textureName : folderOf(plistPath) + textureName;
    } else {
        const auto dot = plistPath.find_last_of('.');
        // With no texture name in the metadata, "ui/a.plist" looks for "ui/a.png".
        texturePath = (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
    }
    Texture* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        logOnce("sheet-texture:" + plistPath, "sprite sheet %s: texture %s cannot be loaded", plistPath.c_str(),
                texturePath.c_str());
        return false;
    }
    return impl_->parse(*text, texture, nullptr, plistPath, true);
}

// Every sheet from memory shares the log name "(memory)", and so the same log keys.
bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, Texture* texture) {
    return impl_->parse(plistText, texture, nullptr, "(memory)", true);
}

// The cache keeps its reference and the caller gets a plain pointer, so a frame needed beyond
// removeAll() or a replacement must be retained.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = impl_->frames.find(name);
    if (it != impl_->frames.end()) return it->second;
    logOnce("frame-missing:" + name, "sprite frame not found: %s", name.c_str());
    return nullptr;
}

bool SpriteFrameCache::hasFrame(const std::string& name) const { return impl_->frames.count(name) != 0; }

// Names come in the hash map's order, which is unspecified; sort them where order matters.
std::vector<std::string> SpriteFrameCache::frameNames() const {
    std::vector<std::string> names;
    names.reserve(impl_->frames.size());
    for (const auto& kv : impl_->frames) names.push_back(kv.first);
    return names;
}

void SpriteFrameCache::removeAll() {
    for (auto& kv : impl_->frames) kv.second->release();
    impl_->frames.clear();
}

// ---- Animation -----------------------------------------------------------------------

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames) {
        // Null entries are dropped, so frames_ holds only valid, retained pointers and the
        // destructor can release them unchecked.
        if (!f) continue;
        f->retain();
        a->frames_.push_back(f);
    }
    a->delay_ = delayPerFrame;
    a->loops_ = loops;
    a->autorelease();
    return a;
}

// Skipped names also shorten the animation: four names at 0.1 s with one unknown give three frames
// and 0.3 s per loop.
Animation* Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame,
                                           unsigned loops) {
    std::vector<SpriteFrame*> frames;
    frames.reserve(names.size());
    auto* cache = SpriteFrameCache::getInstance();
    for (const auto& n : names) {
        if (SpriteFrame* f = cache->getSpriteFrameByName(n)) frames.push_back(f);
    }
    return create(frames, delayPerFrame, loops);
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

}  // namespace eng
