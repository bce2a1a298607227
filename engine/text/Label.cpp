/*
 * Renders text into textures with SDL_ttf and draws each label as one quad. Changing the text,
 * text colour, alignment, dimensions or outline leads to rerender(), which looks for a finished
 * texture in a shared cache and otherwise wraps, renders and composes the lines. Labels with equal
 * settings share a texture, and the cache and each label hold their own reference to it. Fonts are
 * cached by file and size in the same static store, which has no locking, so calls must not
 * overlap between threads.
 */
#include "engine/text/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// ---- fonts, cached per file and size -------------------------------------------------

struct FontEntry {
    // Must live as long as the font and must not be changed while it is open.
    std::vector<uint8_t> bytes;  // TTF reads the file lazily from this memory
    TTF_Font* font = nullptr;
};

struct TextCaches {
    // True only if this code started the font library, so purgeCaches() does not shut down one
    // that was started elsewhere.
    bool ttfStartedHere = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontEntry>> fonts;
    // Each entry holds one reference to its texture.
    std::unordered_map<std::string, Texture*> textures;
};

TextCaches& caches() {
    static TextCaches c;
    return c;
}

// Reaching this count triggers a trim but does not cap the cache: textures still used by labels
// stay.
constexpr std::size_t kTextureCacheSoftLimit = 256;

TTF_Font* openFont(const std::string& file, int size) {
    auto& c = caches();
    const auto key = std::make_pair(file, size);
    auto it = c.fonts.find(key);
    if (it != c.fonts.end()) return it->second->font;

    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            logOnce("ttf-init", "the font library cannot start: %s", TTF_GetError());
            return nullptr;
        }
        c.ttfStartedHere = true;
    }
    auto entry = std::make_unique<FontEntry>();
    auto bytes = FileUtils::getInstance()->getDataFromFile(file);
    // SDL_RWFromConstMem takes the size as an int, hence the upper bound.
    if (bytes && !bytes->empty() && bytes->size() < std::size_t(INT32_MAX)) {
        entry->bytes = std::move(*bytes);
        SDL_RWops* rw = SDL_RWFromConstMem(entry->bytes.data(), int(entry->bytes.size()));
        // The 1 hands `rw` to SDL_ttf, which closes it together with the font. The bytes remain
        // ours.
        if (rw) entry->font = TTF_OpenFontRW(rw, 1, size);
    }
    if (!entry->font) {
        logOnce("font-missing:" + file, "font cannot be opened: %s", file.c_str());
        return nullptr;  // not cached: the file may appear later
    }
    TTF_Font* f = entry->font;
    c.fonts.emplace(key, std::move(entry));
    return f;
}

// Drops text textures nobody but the cache holds, once the cache has grown large.
void trimTextureCache() {
    auto& t = caches().textures;
    if (t.size() < kTextureCacheSoftLimit) return;
    for (auto it = t.begin(); it != t.end();) {
        // A count of 1 means only the cache's reference is left, so no label loses its texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = t.erase(it);
        } else {
            ++it;
        }
    }
}

// Empty lines are kept and the result has at least one entry: "a\n\nb" gives "a", "" and "b", and
// an empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Answers 0 for an empty string or a failed measurement, so unmeasurable text counts as fitting.
int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap of one paragraph to `width` pixels (a word wider than the width
// stays on its own line).
void wrapInto(TTF_Font* font, const std::string& para, int width, std::vector<std::string>& out) {
    // A width of 0 or less means no wrapping.
    if (width <= 0 || textWidth(font, para) <= width) {
        out.push_back(para);
        return;
    }
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t j = para.find(' ', i);
        if (j == std::string::npos) j = para.size();
        const std::string word = para.substr(i, j - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // If the width fits seven equally wide characters, "one two three" grows to "one two", the
        // next candidate is too wide, and "three" starts a new line. An empty `line` accepts any
        // word, which is how an overlong word gets through.
        if (!line.empty() && textWidth(font, candidate) > width) {
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = j + 1;
    }
    out.push_back(line);
}

// One line drawn in its colour, with the outline under it when asked for.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line, const Color4B& color, int outline,
                        const Color4B& outlineColor) {
    // The caller treats null as a blank line that still takes up its height.
    if (line.empty()) return nullptr;
    const SDL_Color fg{color.r, color.g, color.b, color.a};
    if (outline <= 0) return TTF_RenderUTF8_Blended(font, line.c_str(), fg);

    // The outline is state of the cached font, which other labels share and textWidth() measures
    // with, so it must return to 0 before anything else uses the font.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* back =
        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{outlineColor.r, outlineColor.g, outlineColor.b,
                                                             outlineColor.a});
    TTF_SetFontOutline(font, 0);
    SDL_Surface* front = TTF_RenderUTF8_Blended(font, line.c_str(), fg);
    // If the outline fails, the plain text is still returned; if the text itself fails, the result
    // is null.
    if (!back || !front) {
        if (back) SDL_FreeSurface(back);
        return front;
    }
    SDL_Surface* out = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(back);
    if (out) {
        SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
        // The outlined picture extends `outline` pixels past the glyphs on each side, so the text
        // is shifted by that much to sit in its middle.
        SDL_Rect at{outline, outline, front->w, front->h};
        SDL_BlitSurface(front, nullptr, out, &at);
    }
    SDL_FreeSurface(front);
    return out;
}

// Holds each setting that affects the pixels; one left out would let a label pick up another's
// picture. The text comes last, so separators inside it cannot be taken for a later field.
std::string cacheKey(const std::string& font, int size, const Color4B& c, int outline, const Color4B& oc,
                     TextHAlignment h, TextVAlignment v, const Size& dims, const std::string& text) {
    char head[160];
    std::snprintf(head, sizeof head, "|%d|%u,%u,%u,%u|%d|%u,%u,%u,%u|%d|%d|%g|%g|", size, c.r, c.g, c.b, c.a,
                  outline, oc.r, oc.g, oc.b, oc.a, int(h), int(v), double(dims.width), double(dims.height));
    std::string key = font;
    key += head;
    key += text;
    return key;
}

}  // namespace

// ---- Label ----------------------------------------------------------------------------

Label::Label() = default;

Label::~Label() {
    // Gives up this label's reference only; the cache may keep the texture for reuse.
    if (texture_) texture_->release();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    if (l->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        // The autorelease pool owns the new label, so a caller that keeps it must retain it or add
        // it to an owner.
        return static_cast<Label*>(l->autorelease());
    }
    delete l;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // The fields below are set directly rather than through the setters, so the text is rendered
    // once.
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    rerender();
    return true;  // a missing font leaves a label that draws nothing
}

void Label::setString(const std::string& text) {
    // Like the other setters, returns early on an unchanged value, so setting the same text each
    // frame costs only a comparison.
    if (text == text_) return;
    text_ = text;
    rerender();
}

void Label::setTextColor(const Color4B& c) {
    if (c == textColor_) return;
    textColor_ = c;
    rerender();
}

void Label::setAlignment(TextHAlignment h) {
    if (h == hAlign_) return;
    hAlign_ = h;
    rerender();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    rerender();
}

void Label::setDimensions(float width, float height) {
    const Size d(width, height);
    if (d == dimensions_) return;
    dimensions_ = d;
    rerender();
}

void Label::enableOutline(const Color4B& color, int size) {
    // A negative size counts as no outline.
    if (size < 0) size = 0;
    if (color == outlineColor_ && size == outline_) return;
    outlineColor_ = color;
    outline_ = size;
    rerender();
}

void Label::disableOutline() {
    if (outline_ == 0) return;
    outline_ = 0;
    rerender();
}

std::size_t Label::cachedTextureCount() { return caches().textures.size(); }

void Label::purgeCaches() {
    auto& c = caches();
    // Labels still alive hold their own references and keep drawing.
    for (auto& kv : c.textures) kv.second->release();
    c.textures.clear();
    for (auto& kv : c.fonts) {
        // Fonts must be closed before their bytes are freed and before TTF_Quit(). Labels look
        // their font up on each render, so none keeps a closed one; the next render reopens it.
        if (kv.second->font) TTF_CloseFont(kv.second->font);
    }
    c.fonts.clear();
    if (c.ttfStartedHere) {
        TTF_Quit();
        c.ttfStartedHere = false;
    }
}

void Label::rerender() {
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    // A dimension of 0 or less becomes 0, which means fit to the text.
    const Size fixed(std::max(0.f, dimensions_.width), std::max(0.f, dimensions_.height));
    // Fonts open at whole sizes: 23.5 becomes 24, and anything that rounds below 1 becomes 1.
    const int size = std::max(1, int(std::lround(fontSize_)));
    TTF_Font* font = fontFile_.empty() ? nullptr : openFont(fontFile_, size);
    if (!font || text_.empty()) {
        // Empty text keeps the requested box for layout, while a missing font gives size zero.
        setContentSize(font ? fixed : Size::ZERO);
        return;
    }

    const std::string key =
        cacheKey(fontFile_, size, textColor_, outline_, outlineColor_, hAlign_, vAlign_, fixed, text_);
    auto& textures = caches().textures;
    auto hit = textures.find(key);
    if (hit != textures.end()) {
        texture_ = hit->second;
        texture_->retain();
        setContentSize(texture_->getContentSize());
        return;
    }

    // The outline takes room on both sides: a box 200 wide with outline 3 wraps at 194.
    const int wrapWidth = fixed.width > 0 ? int(fixed.width) - 2 * outline_ : 0;
    std::vector<std::string> lines;
    for (const auto& para : splitLines(text_)) wrapInto(font, para, wrapWidth, lines);

    std::vector<SDL_Surface*> rendered;
    rendered.reserve(lines.size());
    int widest = 0;
    for (const auto& line : lines) {
        SDL_Surface* s = renderLine(font, line, textColor_, outline_, outlineColor_);
        if (s) widest = std::max(widest, s->w);
        rendered.push_back(s);
    }
    const int skip = std::max(1, TTF_FontLineSkip(font));
    // Three lines with a skip of 30 and outline 2 make 94. In a box 200 high, centred text then
    // starts at y = 53 and bottom-aligned text at 106.
    const int blockH = skip * int(lines.size()) + 2 * outline_;
    const int w = fixed.width > 0 ? int(fixed.width) : widest;
    const int h = fixed.height > 0 ? int(fixed.height) : blockH;

    SDL_Surface* canvas = nullptr;
    if (w > 0 && h > 0) canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas) {
        // Transparent, but in the text colour: blending mixes the canvas colour into partly
        // covered pixels. A half-covered white pixel stays at 255 here, while over transparent
        // black it would drop to about 128.
        SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, textColor_.r, textColor_.g, textColor_.b, 0));
        int y = 0;
        if (vAlign_ == TextVAlignment::Center) y = (h - blockH) / 2;
        else if (vAlign_ == TextVAlignment::Bottom) y = h - blockH;
        for (SDL_Surface* s : rendered) {
            if (s) {
                int x = 0;
                if (hAlign_ == TextHAlignment::Center) x = (w - s->w) / 2;
                else if (hAlign_ == TextHAlignment::Right) x = w - s->w;
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                // x or y is negative when the text is larger than a fixed box; the blit then clips
                // what lies outside.
                SDL_Rect at{x, y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, canvas, &at);
            }
            // Advances for null entries too, so blank lines keep their height.
            y += skip;
        }
    }
    for (SDL_Surface* s : rendered) {
        if (s) SDL_FreeSurface(s);
    }
    if (!canvas) {
        setContentSize(fixed);
        return;
    }
    Texture* t = Texture::createFromSurface(canvas);
    if (!t) {
        setContentSize(fixed);
        return;
    }
    // Runs before the new texture is added, so the trim cannot drop it.
    trimTextureCache();
    t->retain();  // the cache's reference
    textures.emplace(key, t);
    texture_ = t;
    texture_->retain();
    setContentSize(t->getContentSize());
}

void Label::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    if (!texture_) return;
    const float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    // Bottom-left, bottom-right, top-right, top-left, the corner order QuadBatch expects. v is 1
    // at the bottom because a surface's first row is its top.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
    Quad q;
    q.texture = texture_;
    q.globalZ = getGlobalZOrder();
    q.order = 0;
    const Color3B& c = getColor();
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toWorld.apply(corners[i]);
        // The node's colour and opacity tint the finished texture through the vertices, on top of
        // the text colour in its pixels, so changing them needs no new rendering.
        q.v[i] = QuadVertex{p.x, p.y, u[i], v[i], c.r, c.g, c.b, displayedOpacity};
    }
    queue.add(q);
}

}  // namespace eng
