#pragma once
// TrueType text. Renders its string into a texture (cached by font, size, colour,
// alignment, width and text) and draws it as a sprite. Multi-line text with "\n".
// Content size = the rendered text's size in design units. A missing font is logged
// once and the label draws nothing.
#include <string>

#include "engine/core/Node.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Texture;

class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    ~Label() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return textColor_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setDimensions(float width, float height);
    void enableOutline(const Color4B& color, int size);
    void disableOutline();
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }

    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t displayedOpacity) override;
    // The rendered text (nullptr for empty text or a missing font).
    Texture* getTexture() const { return texture_; }

    // Closes the cached fonts and drops the cached text textures (engine teardown).
    static void purgeCaches();
    static std::size_t cachedTextureCount();

protected:
    Label();
    void rerender();
    std::string text_, fontFile_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outline_ = 0;
    Texture* texture_ = nullptr;
};

}  // namespace eng
