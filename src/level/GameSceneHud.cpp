// The in-level HUD: the direction pad, the six buttons, the backgrounds and the counter
// panels. Positions are design units; the controls and counters are children of the
// layer and stay put while the board scrolls and zooms.
#include <cstdio>
#include <string>

#include "controls/FourDirButton.h"
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "level/GameScene.h"

namespace {

constexpr int kHudZ = 99;
constexpr int kControlPriority = -900;
constexpr int kPausePriority = -2000;
constexpr const char* kFont = "fonts/HoboStd.ttf";
constexpr float kFontSize = 20.f;

// A sprite of a sheet frame; an empty sprite (drawn as nothing) when the frame is missing.
eng::Sprite* frameSprite(const char* name) {
    if (auto* s = eng::Sprite::createWithSpriteFrameName(name)) return s;
    return eng::Sprite::create();
}

// Never returns the failed load itself but an empty sprite in its place, so initBackground can go
// on placing and scaling it without the picture.
eng::Sprite* imageSprite(const std::string& file) {
    if (auto* s = eng::Sprite::create(file)) return s;
    return eng::Sprite::create();
}

// Scales a node so that its content is drawn w by h.
void fitTo(eng::Node* node, float w, float h) {
    // A side of zero length keeps its scale, which avoids a division by zero for an empty picture.
    // The axes are scaled separately: a 400 by 480 picture fitted to 800 by 480 gets 2 and 1, and
    // is stretched.
    const eng::Size size = node->getContentSize();
    if (size.width > 0.f) node->setScaleX(w / size.width);
    if (size.height > 0.f) node->setScaleY(h / size.height);
}

std::string counterText(int32_t value) {
    // The longest value, -2147483648, takes 11 characters and the closing zero, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

}  // namespace

// Reads coffinQuantity and drillQuantity to decide which buttons show, so both must be set before
// this runs.
void GameScene::initButton() {
    // Button scales are sizes over the pause button's frame width.
    float w = 0.f;
    if (auto* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("PauseButton.png")) {
        w = frame->getOriginalSize().width;
    }
    // With this width the pause button, 40 units in size, gets a scale of 1.
    if (w <= 0.f) w = 40.f;  // no picture: keep the scales finite

    directionPad = FourDirButton::create(1.0f, kControlPriority);
    if (directionPad) {
        const eng::Size original = directionPad->getOriginalSize();
        // Makes the pad 191 units wide whatever its picture measures: an original width of 382
        // gives a scale of 0.5.
        if (original.width > 0.f) directionPad->setBtnScale(191.f / original.width);
        directionPad->setPosition(100.f, 110.f);
        directionPad->setBtnOpacity(200.f);
        directionPad->setButtonGlobalZOder(kHudZ);
        directionPad->setGlobalZOrder(kHudZ);
        directionPad->setEnabled(true);
        addChild(directionPad);
    }

    // One row for each button. The field member points at the GameScene pointer that receives the
    // button, and action is the method a press calls.
    struct ButtonLayout {
        const char* frame;
        float size;
        int priority;
        float x, y;
        int opacity;
        MButton** field;
        void (GameScene::*action)();
    };
    const ButtonLayout layouts[] = {
        {"PauseButton.png", 40.f, kPausePriority, 760.f, 450.f, 100, &pauseButton, &GameScene::handlePauseGame},
        {"btn_zoom.png", 40.f, kControlPriority, 760.f, 390.f, 100, &zoomButton, &GameScene::scaleCamera},
        {"btn_dig_left.png", 70.f, kControlPriority, 645.f, 85.f, 200, &digLeftButton, &GameScene::leftDig},
        {"btn_dig_right.png", 70.f, kControlPriority, 745.f, 85.f, 200, &digRightButton, &GameScene::rightDig},
        {"btn_coffin.png", 60.f, kControlPriority, 745.f, 165.f, 180, &coffinButton,
         &GameScene::callbackReleaseCoffin},
        {"btn_drill.png", 60.f, kControlPriority, 745.f, 245.f, 180, &drillButton, &GameScene::callbackDrill},
    };
    for (const ButtonLayout& s : layouts) {
        // Copied out of the table so the lambda can hold it by value; layouts is a local array and
        // is gone by the time a button is pressed.
        auto action = s.action;
        // The two scales stand for the listed size and for 8 units more. With a width of 40, the
        // 70-unit dig buttons get 1.75 and 1.95.
        MButton* button = MButton::createButtonWithFrameName(
            s.frame, s.frame, [this, action](MButton*) { (this->*action)(); }, s.size / w, (s.size + 8.f) / w,
            s.priority);
        *s.field = button;
        // The field has already been assigned, so a button that could not be made is null there,
        // and code that uses it has to test the pointer.
        if (!button) continue;
        button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        button->setPosition(s.x, s.y);
        button->setOpacity(s.opacity);
        button->setButtonGlobalZOder(kHudZ);
        button->setGlobalZOrder(kHudZ);
        addChild(button);
    }
    // With none in stock the button is both hidden and disabled, so it neither shows nor reacts.
    if (coffinButton) {
        coffinButton->setEnabled(coffinQuantity >= 1);
        coffinButton->setVisible(coffinQuantity >= 1);
    }
    if (drillButton) {
        drillButton->setEnabled(drillQuantity >= 1);
        drillButton->setVisible(drillQuantity >= 1);
    }
}

// Each picture serves 50 levels. Subtracting 1 first keeps level 50 in the first group: levels 1
// to 50 give Area_1.png and 51 to 100 give Area_2.png.
std::string GameScene::areaImageName(int32_t level) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%i%s", "Area/Area_", (level - 1) / 50 + 1, ".png");
    return name;
}

// Needs the board's size from loadGameConfig. The orders -3, -2 and -1 keep the three pictures
// beneath the tiles, which use 0. The first belongs to the layer and stays still; the other two
// belong to boardNode and move with the board.
void GameScene::initBackground() {
    const float boardW = TILE_SIZE * float(colNo), boardH = TILE_SIZE * float(rowNo);

    auto* backdrop = imageSprite("Images/BlackBg.jpg");
    fitTo(backdrop, 800.f, 480.f);
    backdrop->setPosition(400.f, 240.f);
    backdrop->setGlobalZOrder(-3);
    addChild(backdrop);

    auto* area = imageSprite(areaImageName(mGameLevel));
    area->setAnchorPoint(eng::Vec2(0.f, 0.f));
    fitTo(area, boardW, boardH);
    area->setGlobalZOrder(-2);
    area->setPosition(0.f, 0.f);
    boardNode->addChild(area);

    auto* sheet = imageSprite("Images/BlackBg.jpg");
    sheet->setAnchorPoint(eng::Vec2(0.f, 0.f));
    fitTo(sheet, boardW, boardH);
    sheet->setGlobalZOrder(-1);
    // Partly transparent, so the area picture beneath still shows through, toned by this one.
    sheet->setOpacity(150);
    sheet->setPosition(0.f, 0.f);
    boardNode->addChild(sheet);
}

// Copies the current counts into the labels, so goldLeft must already have been counted by
// initPowerAndOthers. Later changes show up through the update methods below.
void GameScene::initGameLabel() {
    auto* group = eng::Node::create();
    group->setPosition(10.f, 445.f);
    addChild(group);

    struct Panel {
        float x;
        const char* icon;
        int32_t value;
        eng::Label** label;
    };
    // The panels are 60 wide and start 66 apart, which leaves a gap of 6 between them.
    const Panel panels[] = {
        {0.f, "pu_coffin.png", coffinQuantity, &coffinLabel},
        {66.f, "pu_drill.png", drillQuantity, &drillLabel},
        {132.f, "main_game_gold.png", goldLeft, &goldLeftLabel},
    };
    for (const Panel& p : panels) {
        auto* bg = frameSprite("labelBg.png");
        fitTo(bg, 60.f, 30.f);
        bg->setAnchorPoint(eng::Vec2(0.f, 0.f));
        bg->setPosition(p.x, 0.f);
        bg->setGlobalZOrder(10);
        bg->setOpacity(150);
        group->addChild(bg);

        auto* icon = frameSprite(p.icon);
        fitTo(icon, 24.f, 24.f);
        icon->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        icon->setPosition(p.x + 2.f, 15.f);
        icon->setGlobalZOrder(11);
        group->addChild(icon);

        auto* label = eng::Label::createWithTTF(counterText(p.value), kFont, kFontSize, eng::Size::ZERO,
                                                eng::TextHAlignment::Left);
        // A label that could not be created leaves null in its field; the panel is still drawn,
        // and the update methods skip it.
        if (label) {
            label->setTextColor(eng::Color4B(0, 0, 0, 255));
            label->setAnchorPoint(eng::Vec2(0.f, 0.5f));
            label->setPosition(p.x + 33.f, 13.f);
            label->setGlobalZOrder(11);
            group->addChild(label);
        }
        *p.label = label;
    }
}

// The counters are not watched: whoever changes coffinQuantity has to call this for the panel to
// follow. The drill and gold counters work the same way.
void GameScene::updateCoffinLabel() {
    if (coffinLabel) coffinLabel->setString(counterText(coffinQuantity));
}

void GameScene::updateDrillLabel() {
    if (drillLabel) drillLabel->setString(counterText(drillQuantity));
}

void GameScene::updateGoldLeftLabel() {
    if (goldLeftLabel) goldLeftLabel->setString(counterText(goldLeft));
}
