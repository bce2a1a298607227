#pragma once
// Desktop keys and gamepads as touches on the level's own on-screen controls, so the
// level's rules (which ignore keys) stay untouched and a disabled button stays disabled:
//   arrows / WASD, stick or d-pad  -> a finger held on the pad at that angle
//   Z / X, A / B                   -> dig left / dig right
//   C, X button                    -> coffin;  V, Y button -> drill
//   Escape, Start                  -> pause
// Two directions held at once steer by the last one pressed. Outside a level keys pass on.
#include <vector>

#include "engine/app/Host.h"

namespace desktop {

class DesktopInput : public eng::InputHook {
public:
    explicit DesktopInput(eng::Host& host) : host_(host) {}
    bool onKey(eng::KeyCode key, bool pressed) override;
    void onGamepadAxis(int axis, float value) override;
    void onGamepadButton(int button, bool pressed) override;

    enum class Dir { Right, Up, Left, Down };
    enum class Button { DigLeft, DigRight, Coffin, Drill, Pause };

    // Where the level's controls stand (design units).
    static eng::Vec2 padPoint(Dir d);
    static eng::Vec2 buttonPoint(Button b);
    static constexpr int kPadTouchId = 900;

private:
    bool inLevel() const;
    void pressDirection(Dir d, bool pressed);
    void pressButton(Button b, bool pressed);
    void steer();
    void stickChanged();

    eng::Host& host_;
    std::vector<Dir> held_;         // in the order pressed; the last one steers
    bool padDown_ = false;
    Dir padDir_ = Dir::Right;
    bool buttonsDown_[5] = {false, false, false, false, false};
    float stickX_ = 0, stickY_ = 0;
    bool stickActive_ = false;
    Dir stickDir_ = Dir::Right;
};

}  // namespace desktop
