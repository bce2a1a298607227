/*
 * Builds the level-selection screen and handles what the player picks on it. The static scene()
 * wraps the layer that create() makes, and initScene() then lays out background, buttons and grid,
 * in that order, before it deals with the rating request and the banner. Saved settings drive the
 * grid: the highest level reached decides which buttons are locked, and the current level decides
 * the opening page and the marker's place. A tap on a level button and the play-now button both
 * end in callbackGameScene(), which builds the game scene and fades to it.
 */
#include "menus/TableMenuScene.h"

#include <cstdio>

#include <rapidjson/document.h>

#include "app/SaveKeys.h"
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "level/GameScene.h"
#include "menus/MenuButtons.h"
#include "menus/MenuScene.h"
#include "menus/PopupGame.h"
#include "menus/SlidingMenuGrid.h"
#include "services/CallBackNativeAd.h"

namespace {

constexpr const char* kFont = "fonts/HoboStd.ttf";
constexpr const char* kMusic = "Audio/bg_music_menu_table.mp3";
constexpr float kFadeSeconds = 0.5f;
constexpr float kBannerDelay = 0.3f;
constexpr float kLevelButtonWidth = 45.f;
constexpr float kLabelSizeOfWidth = 0.42f;
constexpr int kRateAfterDeaths = 6;
const char* const kBannerKey = "showAdBanner";

// A sprite from a sheet frame, or an empty sprite when the frame is missing (so the
// screen keeps its layout and never holds a null child).
eng::Sprite* frameSprite(const std::string& name) {
    if (eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(name)) return s;
    return eng::Sprite::create();
}

// Scales an image file's sprite to the given size (no scaling for an empty image).
void fitTo(eng::Sprite* sprite, float width, float height) {
    // Width and height are scaled separately, so the picture is stretched to fill the box and does
    // not keep its proportions. The tests for zero prevent a division by zero.
    const eng::Size s = sprite->getContentSize();
    if (s.width > 0.f) sprite->setScaleX(width / s.width);
    if (s.height > 0.f) sprite->setScaleY(height / s.height);
}

// The level number centred on a button image.
void addNumber(eng::Sprite* image, int level, float fontSize, const eng::Color4B& colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", level);
    auto* label = eng::Label::createWithTTF(text, kFont, fontSize);
    label->setTextColor(colour);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The label is a child of the image, so its position is in the image's own unscaled units, and
    // it later shrinks or grows together with the button.
    const eng::Size s = image->getContentSize();
    label->setPosition(s.width * 0.5f, s.height * 0.5f);
    image->addChild(label);
}

void fadeTo(eng::Scene* next) {
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, next));
}

}  // namespace

eng::Scene* TableMenuScene::scene() {
    auto* scene = eng::Scene::create();
    scene->setName("levels");
    // When the layer cannot be built, the caller still gets a scene, just without a child.
    if (TableMenuScene* layer = create()) scene->addChild(layer);
    return scene;
}

TableMenuScene* TableMenuScene::create() {
    auto* layer = new TableMenuScene();
    if (!layer->init() || !layer->initScene()) {
        delete layer;
        return nullptr;
    }
    // Autorelease comes only after both init steps have succeeded, because the failure path
    // deletes the layer directly. The caller has to add it to a parent or retain it to keep it.
    layer->autorelease();
    return layer;
}

TableMenuScene::~TableMenuScene() {
    // Balances the retain() that initLevelBtnGrid() does for each button.
    for (eng::MenuItem* item : levelButtons) item->release();
}

void TableMenuScene::onEnter() { eng::Layer::onEnter(); }

void TableMenuScene::onExit() {
    // An answer to the rating request can only be handled while this screen runs (the
    // reply runs as an action on it); a screen that has left must not keep catching the
    // answers meant for the next one.
    eng::MessageBridge::getInstance()->removeSelectorsForTarget(this);
    eng::Layer::onExit();
}

bool TableMenuScene::initScene() {
    eng::Audio::getInstance()->playBackgroundMusic(kMusic, true);

    auto* background = eng::Sprite::create("Images/BlackBg.jpg");
    if (!background) background = eng::Sprite::create();
    fitTo(background, 800.f, 480.f);
    background->setPosition(400.f, 240.f);
    addChild(background, -1);

    initButton();
    initLevelBtnGrid();
    handleRequestRateGame();

    scheduleOnce([this](float dt) { showAdBanner(dt); }, kBannerDelay, kBannerKey);
    return true;
}

void TableMenuScene::initButton() {
    const menus::FrameButton<TableMenuScene> buttons[] = {
        {"btn_back.png", 0.3f, 0.3f, 0.35f, 0.35f, 50.f, 440.f, &TableMenuScene::callbackBackToMenu},
        {"btn_store.png", 0.3f, 0.3f, 0.35f, 0.35f, 667.f, 440.f, &TableMenuScene::callbackToStore},
        {"button_playnow.png", 0.2f, 0.3f, 0.25f, 0.35f, 742.f, 440.f, &TableMenuScene::callbackPlayNow},
    };
    menus::addFrameButtons(this, buttons, 1, kButtonPriority);
}

void TableMenuScene::initLevelBtnGrid() {
    // Gives up the holds from an earlier run before the list is refilled; on the first run the
    // list is empty.
    for (eng::MenuItem* item : levelButtons) item->release();
    levelButtons.clear();

    for (int level = 1; level <= kLevelCount; ++level) {
        eng::Sprite* normal = frameSprite("LevelUnlocked.png");
        const float width = normal->getContentSize().width;
        // The size is taken from the unscaled frame because the item's scale also applies to its
        // label. With a frame w wide, 0.42 * w * 45 / w gives text of 18.9 units on screen,
        // whatever the size of the artwork.
        const float fontSize = kLabelSizeOfWidth * width;
        addNumber(normal, level, fontSize, eng::Color4B(0, 0, 0, 255));
        eng::Sprite* selected = frameSprite("LevelSelect.png");
        addNumber(selected, level, fontSize, eng::Color4B(255, 0, 0, 255));
        eng::Sprite* locked = frameSprite("LevelLock.png");
        auto* item = eng::MenuItemSprite::create(normal, selected, locked,
                                                 [this, level](eng::Node*) { callbackGameScene(level); });
        if (width > 0.f) item->setScale(kLevelButtonWidth / width);
        // levelButtons holds plain pointers, so this retain keeps the buttons valid for as long as
        // the list refers to them.
        item->retain();
        levelButtons.push_back(item);
    }

    auto* store = eng::Settings::getInstance();
    // A missing or zero entry is raised to 1, so the first level is open on a new save. With 37
    // stored, levels 38 to 100 are disabled, which are indexes 37 to 99; with 100 or more the loop
    // does not run.
    int high = store->getIntegerForKey(savekeys::kGameHighLevel, 0);
    if (high < 1) high = 1;
    for (int level = high + 1; level <= kLevelCount; ++level) levelButtons[std::size_t(level - 1)]->setEnabled(false);

    std::vector<eng::Node*> areas;
    for (int a = 1; a <= kAreaCount; ++a) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%i%s", "Area/Area_", a, ".png");
        auto* area = eng::Sprite::create(name);
        // A missing picture is replaced by an empty sprite, so the list keeps exactly kAreaCount
        // entries to match the page count passed below.
        if (!area) area = eng::Sprite::create();
        fitTo(area, 800.f, 320.f);
        areas.push_back(area);
    }

    // Ten columns by five rows make 50 buttons a page, so 100 levels fill exactly kAreaCount
    // pages. Change these constants together, or the backgrounds and dots no longer match the
    // pages of buttons.
    levelGrid = SlidingMenuGrid::menuWithArray(levelButtons, kColumns, kRows, eng::Vec2(130.f, 120.f),
                                               eng::Vec2(60.f, 60.f));
    levelGrid->setPosition(0.f, 0.f);
    levelGrid->setPageCountAndLayout(kAreaCount, areas);
    levelGrid->setHorizontalFooter("item_on.png", "item_off.png", 10.f, 15.f, 60.f);
    addChild(levelGrid, 1);

    const int current = savedCurrentLevel();
    // Division rounded up, giving a page number that counts from 1: level 50 gives 99 / 50 = 1,
    // level 51 gives 100 / 50 = 2 and level 100 gives 149 / 50 = 2.
    levelGrid->gotoPage((current + kRows * kColumns - 1) / (kRows * kColumns), false);
    levelGrid->initCurrentLevelIndicator("currentLevelIndicator1.png", "currentLevelIndicator", 6, current, 22.5f);
}

int TableMenuScene::savedCurrentLevel() {
    // An unset entry reads as 0 and becomes level 1, as do negative values, while 140 becomes 100.
    // The grid's page and marker and the play-now button rely on this range.
    const int saved = eng::Settings::getInstance()->getIntegerForKey(savekeys::kGameCurrentLevel, 0);
    if (saved > kLevelCount) return kLevelCount;
    if (saved < 2) return 1;
    return saved;
}

bool TableMenuScene::handleRequestRateGame() {
    auto* store = eng::Settings::getInstance();
    // The request goes out only while the flag is not 1 and the counter has reached six: a count
    // of 5 returns false, a count of 6 asks.
    if (store->getIntegerForKey(savekeys::kIsEnableShowRateGame, 0) == 1 ||
        store->getIntegerForKey(savekeys::kGameOverCounter, 0) < kRateAfterDeaths)
        return false;
    auto* bridge = eng::MessageBridge::getInstance();
    // The handler is registered before the request is sent, so that even an immediate reply finds
    // it.
    bridge->addSelector(kRateGroup, kRateSelector, this,
                        [this](eng::Node* sender, const std::string& value) { callBackRequestGame(sender, value); });
    bridge->send("requestRateGame");
    return true;
}

void TableMenuScene::callBackRequestGame(eng::Node*, const std::string& value) {
    rapidjson::Document reply;
    reply.Parse(value.c_str(), value.size());
    // Broken JSON, a reply that is not an object, or a missing or non-text "callbackRate" changes
    // no setting, but the handlers are still removed at the end.
    if (!reply.HasParseError() && reply.IsObject()) {
        auto answer = reply.FindMember("callbackRate");
        if (answer != reply.MemberEnd() && answer->value.IsString()) {
            const std::string rate(answer->value.GetString(), answer->value.GetStringLength());
            auto* store = eng::Settings::getInstance();
            // "remind" restarts the count, so the question returns after six more. "cancel" and
            // "rate" both set the flag that makes handleRequestRateGame() return early. Any other
            // answer stores nothing, so the request stays due the next time this screen is built.
            if (rate == "remind") {
                store->setIntegerForKey(savekeys::kGameOverCounter, 0);
                store->flush();
            } else if (rate == "cancel" || rate == "rate") {
                store->setIntegerForKey(savekeys::kIsEnableShowRateGame, 1);
                store->flush();
            }
        }
    }
    // Last: this may let the bridge drop its hold on the layer.
    eng::MessageBridge::getInstance()->removeSelectorsByGroup(kRateGroup);
}

void TableMenuScene::showAdBanner(float) { CallBackNativeAd::getInstance()->loadAdBannerNow(); }

void TableMenuScene::callbackBackToMenu() { fadeTo(MenuScene::scene()); }

void TableMenuScene::callbackToStore() {
    PopupGame* popup = PopupGame::create(typePopupGame::GameStore);
    if (!popup) return;
    popup->setPosition(0.f, 0.f);
    // Order 2 puts the popup above the grid, which was added at 1.
    addChild(popup, 2);
}

void TableMenuScene::callbackPlayNow() { callbackGameScene(savedCurrentLevel()); }

void TableMenuScene::callbackGameScene(int level) {
    if (levelStarting) return;
    // The level must be set before createScene(), which takes no argument and so is not told the
    // number here.
    GameScene::setGameLevel(level);
    eng::Scene* next = GameScene::createScene();
    if (!next) {
        // The level file cannot be played: stay here, unchanged.
        eng::logError("levels", "level %d cannot be started; staying on level selection", level);
        return;
    }
    // Raised only after the scene was built, so a level that fails to start leaves the other
    // buttons working.
    levelStarting = true;
    fadeTo(next);
}
