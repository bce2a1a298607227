/*
 * Turns key, gamepad button and stick events into touches at fixed points on the level's controls.
 * Directions from keys, d-pad and stick meet in steer(), which keeps one finger on the pad and
 * puts it down, slides it or lifts it as the wanted direction changes. Action buttons go through
 * pressButton, with a finger of their own. New presses count only while a level runs, but releases
 * are handled anywhere so that touches can end.
 */
#include "desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "app/StateDump.h"

namespace desktop {
namespace {

// The pad's centre and how far from it the held finger stands.
constexpr float kPadCentreX = 100.f, kPadCentreY = 110.f, kPadReach = 60.f;
constexpr float kStickDeadZone = 0.35f;

// SDL's game controller numbering.
enum : int { kPadA = 0, kPadB = 1, kPadX = 2, kPadY = 3, kPadStart = 6,
             kPadUp = 11, kPadDown = 12, kPadLeft = 13, kPadRight = 14 };
enum : int { kAxisLeftX = 0, kAxisLeftY = 1 };

}  // namespace

eng::Vec2 DesktopInput::padPoint(Dir d) {
    switch (d) {
        case Dir::Right: return {kPadCentreX + kPadReach, kPadCentreY};
        case Dir::Up: return {kPadCentreX, kPadCentreY + kPadReach};
        case Dir::Left: return {kPadCentreX - kPadReach, kPadCentreY};
        case Dir::Down: return {kPadCentreX, kPadCentreY - kPadReach};
    }
    return {kPadCentreX, kPadCentreY};
}

eng::Vec2 DesktopInput::buttonPoint(Button b) {
    switch (b) {
        case Button::DigLeft: return {645, 85};
        case Button::DigRight: return {745, 85};
        case Button::Coffin: return {745, 165};
        case Button::Drill: return {745, 245};
        case Button::Pause: return {760, 450};
    }
    return {0, 0};
}

bool DesktopInput::inLevel() const { return app::runningSceneName() == "level"; }

// Held directions win over the stick. With Right held and then Up, held_ is {Right, Up} and the
// finger slides from (160, 110) to (100, 170); letting Up go slides it back.
void DesktopInput::steer() {
    const bool want = stickActive_ || !held_.empty();
    const Dir dir = !held_.empty() ? held_.back() : stickDir_;
    if (!want) {
        if (padDown_) {
            // The lift happens where the finger last stood, which padDir_ remembers, since no
            // direction is wanted any more.
            const eng::Vec2 p = padPoint(padDir_);
            host_.touchUp(kPadTouchId, p.x, p.y);
            padDown_ = false;
        }
        return;
    }
    const eng::Vec2 p = padPoint(dir);
    if (!padDown_) {
        host_.touchDown(kPadTouchId, p.x, p.y);
        padDown_ = true;
    } else if (dir != padDir_) {
        host_.touchMove(kPadTouchId, p.x, p.y);
    }
    padDir_ = dir;
}

void DesktopInput::pressDirection(Dir d, bool pressed) {
    // Erasing first keeps a direction in the list once, however many key repeats arrive. Two keys
    // for the same direction share that entry.
    held_.erase(std::remove(held_.begin(), held_.end(), d), held_.end());
    if (pressed) held_.push_back(d);
    steer();
}

void DesktopInput::pressButton(Button b, bool pressed) {
    bool& down = buttonsDown_[int(b)];
    if (pressed == down) return;  // key repeat
    down = pressed;
    const eng::Vec2 p = buttonPoint(b);
    // Finger ids follow the pad's 900: DigLeft takes 901 and Pause 905, so buttons can be held
    // along with the pad and with one another. A new Button needs a larger buttonsDown_ as well.
    const int id = kPadTouchId + 1 + int(b);
    if (pressed) host_.touchDown(id, p.x, p.y);
    else host_.touchUp(id, p.x, p.y);
}

bool DesktopInput::onKey(eng::KeyCode key, bool pressed) {
    using K = eng::KeyCode;
    // Releases always go through, so nothing stays held when a level ends mid-press.
    if (!inLevel() && pressed) return false;
    switch (key) {
        case K::Right: case K::D: pressDirection(Dir::Right, pressed); return true;
        case K::Up: case K::W: pressDirection(Dir::Up, pressed); return true;
        case K::Left: case K::A: pressDirection(Dir::Left, pressed); return true;
        case K::Down: case K::S: pressDirection(Dir::Down, pressed); return true;
        case K::Z: pressButton(Button::DigLeft, pressed); return true;
        case K::X: pressButton(Button::DigRight, pressed); return true;
        case K::C: pressButton(Button::Coffin, pressed); return true;
        case K::V: pressButton(Button::Drill, pressed); return true;
        case K::Escape: pressButton(Button::Pause, pressed); return true;
        default: return false;
    }
}

void DesktopInput::onGamepadButton(int button, bool pressed) {
    if (!inLevel() && pressed) return;
    switch (button) {
        case kPadA: pressButton(Button::DigLeft, pressed); break;
        case kPadB: pressButton(Button::DigRight, pressed); break;
        case kPadX: pressButton(Button::Coffin, pressed); break;
        case kPadY: pressButton(Button::Drill, pressed); break;
        case kPadStart: pressButton(Button::Pause, pressed); break;
        case kPadUp: pressDirection(Dir::Up, pressed); break;
        case kPadDown: pressDirection(Dir::Down, pressed); break;
        case kPadLeft: pressDirection(Dir::Left, pressed); break;
        case kPadRight: pressDirection(Dir::Right, pressed); break;
        default: break;
    }
}

void DesktopInput::onGamepadAxis(int axis, float value) {
    if (axis == kAxisLeftX) stickX_ = value;
    else if (axis == kAxisLeftY) stickY_ = value;
    else return;
    stickChanged();
}

void DesktopInput::stickChanged() {
    const float len = std::sqrt(stickX_ * stickX_ + stickY_ * stickY_);
    // Outside a level the stick counts as inactive whatever its position, so steer() can lift the
    // finger.
    const bool active = len >= kStickDeadZone && inLevel();
    if (active) {
        // SDL's stick y grows downwards; the pad's angles grow counter-clockwise.
        const float angle = std::atan2(-stickY_, stickX_) * 180.f / 3.14159265f;
        // For x 0.3 and y -0.2 the length is about 0.36, just past the dead zone, and the angle
        // about 34 degrees, which gives Right. On the diagonals, 45 goes to Right and 135 to Left.
        stickDir_ = angle >= -45 && angle <= 45 ? Dir::Right
                    : angle > 45 && angle < 135 ? Dir::Up
                    : angle > -135 && angle < -45 ? Dir::Down
                                                  : Dir::Left;
    }
    stickActive_ = active;
    steer();
}

}  // namespace desktop
