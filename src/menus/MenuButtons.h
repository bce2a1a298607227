#pragma once
// A row of sheet-frame buttons on a menu screen, each calling one of the screen's own
// handlers when pressed.
#include <cstddef>

#include "controls/MButton.h"
#include "engine/Engine.h"

namespace menus {

template <class Screen>
struct FrameButton {
    const char* frame;     // both the normal and the touched picture
    float sx, sy, tx, ty;  // normal and touched scale
    float x, y;            // centre on the screen
    void (Screen::*callback)();
};

// Adds the buttons to the screen at depth z; a button whose frame is missing is skipped.
template <class Screen, std::size_t N>
void addFrameButtons(Screen* screen, const FrameButton<Screen> (&buttons)[N], int z, int priority) {
    for (const FrameButton<Screen>& b : buttons) {
        auto callback = b.callback;
        MButton* button = MButton::createButtonWithFrameName(
            b.frame, b.frame, [screen, callback](MButton*) { (screen->*callback)(); }, b.sx, b.sy, b.tx, b.ty,
            priority);
        if (!button) continue;
        button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        button->setPosition(b.x, b.y);
        screen->addChild(button, z);
    }
}

}  // namespace menus
