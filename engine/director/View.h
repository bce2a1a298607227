#pragma once
// The output surface: a window (sdl/) or nothing (null/). Holds the design resolution
// and the stretch that maps window pixels to design units.
#include <string>

#include "engine/core/Geometry.h"

namespace eng {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

enum class ResolutionPolicy {
    ExactFit,  // stretch the design area over the whole surface, both directions
};

class View {
public:
    // Creates a view with the backend chosen by the host (window, or none when headless).
    static View* createWithRect(const std::string& name, const Rect& frame, float zoom = 1.0f);
    static void setSurfaceAttributes(const SurfaceAttributes& a);
    static const SurfaceAttributes& getSurfaceAttributes();
    virtual ~View() = default;

    virtual const std::string& getName() const = 0;
    virtual Size getFrameSize() const = 0;      // pixels of the output
    virtual void setFrameSize(const Size& s) = 0;
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    // Window pixels (y down, origin top-left) -> design units (y up, origin bottom-left).
    Vec2 windowToDesign(const Vec2& windowPixel) const;
    virtual bool isHeadless() const = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool isFullscreen() const = 0;

protected:
    Size design_{800, 480};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace eng
