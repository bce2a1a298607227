/*
 * Turns a wanted pad direction or button into touch down, move and up calls on the host. The pad
 * and the buttons use separate finger ids, so a button can go down while a direction is held. The
 * last point of each finger is kept, so its lift is reported where it was put down or last moved.
 */
#include "Touches.h"

#include <cmath>

#include "engine/app/Host.h"

namespace levelbot {

namespace {
constexpr int kPadFinger = 0;
constexpr int kButtonFinger = 1;
constexpr float kWiggleDegrees = 3.f;  // well past the pad's 1-degree filter, far from a sector edge
constexpr float kPi = 3.14159265358979f;
}  // namespace

const char* padName(Pad pad) {
    switch (pad) {
        case Pad::None: return "none";
        case Pad::Right: return "right";
        case Pad::Up: return "up";
        case Pad::Left: return "left";
        case Pad::Down: return "down";
    }
    return "?";
}

void Touches::padPosition(Pad pad, float& x, float& y) const {
    float degrees = 0.f;
    switch (pad) {
        case Pad::Right: degrees = 0.f; break;
        case Pad::Up: degrees = 90.f; break;
        // Not exactly 180: a point straight left of the centre can come out as -180
        // degrees, which the level's direction mapping leaves out (it takes -180 < a).
        case Pad::Left: degrees = 175.f; break;
        case Pad::Down: degrees = -90.f; break;
        case Pad::None: break;
    }
    // The wiggle turns the angle by 3 degrees either way: Left spans 172 to 178, so it stays short
    // of 180. Up without wiggle gives (100, 170).
    const float a = (degrees + kWiggleDegrees * float(wiggle_)) * kPi / 180.f;
    x = kPadX + kPadReach * std::cos(a);
    y = kPadY + kPadReach * std::sin(a);
}

void Touches::pad(Pad pad) {
    // Asking for the held direction again sends nothing, so callers may repeat it every frame;
    // repress() is what sends it anew.
    if (pad == held_) return;
    if (pad == Pad::None) {
        host_.touchUp(kPadFinger, padX_, padY_);
        held_ = Pad::None;
        return;
    }
    wiggle_ = 0;
    padPosition(pad, padX_, padY_);
    if (held_ == Pad::None) {
        host_.touchDown(kPadFinger, padX_, padY_);
    } else {
        host_.touchMove(kPadFinger, padX_, padY_);
    }
    held_ = pad;
}

void Touches::repress() {
    if (held_ == Pad::None) return;
    // Runs 0, 1, -1, 1, so every call lands on a new angle and is a real move.
    wiggle_ = wiggle_ == 1 ? -1 : 1;
    padPosition(held_, padX_, padY_);
    host_.touchMove(kPadFinger, padX_, padY_);
}

void Touches::press(Button button) {
    // A second press before lift() is dropped, which keeps buttonX_ and buttonY_ on the button the
    // finger is on.
    if (pressing_) return;
    switch (button) {
        case Button::DigLeft: buttonX_ = kDigLeftX, buttonY_ = kDigLeftY; break;
        case Button::DigRight: buttonX_ = kDigRightX, buttonY_ = kDigRightY; break;
        case Button::Drill: buttonX_ = kDrillX, buttonY_ = kDrillY; break;
    }
    host_.touchDown(kButtonFinger, buttonX_, buttonY_);
    pressing_ = true;
}

void Touches::lift() {
    if (!pressing_) return;
    host_.touchUp(kButtonFinger, buttonX_, buttonY_);
    pressing_ = false;
}

void Touches::releaseAll() {
    lift();
    pad(Pad::None);
}

}  // namespace levelbot
