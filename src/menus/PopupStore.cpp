// The store: coins owned, the two power-ups (coffin and drill) with their price, the
// description of the selected one, what the player holds, buying and more gold.
//
// The store keeps no copy of the counts: it reads the saved keys when it is built and
// when a purchase is tried, and writes them at once on each purchase.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/SaveKeys.h"
#include "controls/MButton.h"
#include "controls/NButton.h"
#include "engine/Engine.h"
#include "menus/GameNotification.h"
#include "menus/PopupGame.h"

namespace {

constexpr const char* kFont = "fonts/HoboStd.ttf";
const eng::Color4B kBlack(0, 0, 0, 255);
const eng::Color4B kWhite(255, 255, 255, 255);
constexpr int kButtonPriority = PopupGame::kTouchPriority - 1;
constexpr int32_t kBigAmount = 100000;   // from here the coin counter uses the smaller font

std::string formatInt(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A sprite of a sheet frame; an empty sprite when the sheets lack it.
eng::Sprite* frameSprite(const std::string& name) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(name);
    return s ? s : eng::Sprite::create();
}

void stretch(eng::Sprite* s, float w, float h) {
    const eng::Size size = s->getContentSize();
    if (size.width > 0.f) s->setScaleX(w / size.width);
    if (size.height > 0.f) s->setScaleY(h / size.height);
}

// x / y with 0 for an empty size (a missing frame), never a division by zero.
float ratio(float x, float y) { return y > 0.f ? x / y : 0.f; }

eng::Label* storeLabel(const std::string& text, float size, const eng::Color4B& color, const eng::Vec2& anchor) {
    eng::Label* label = eng::Label::createWithTTF(text, kFont, size);
    label->setTextColor(color);
    label->setAnchorPoint(anchor);
    return label;
}

std::string describe(const char* head) {
    char text[128];
    std::snprintf(text, sizeof text, "%s%i%s", head, PopupGame::kMaxItems, " units");
    return text;
}

}  // namespace

void PopupGame::initGameStore() {
    auto* store = eng::Settings::getInstance();

    eng::Sprite* backdrop = eng::Sprite::create("Images/GreenBg.jpg");
    if (!backdrop) backdrop = eng::Sprite::create();
    backdrop->setPosition(400.f, 240.f);
    addChild(backdrop, -2);

    addContainer(240.f);

    addPanelButton("Back", "btn_back.png", [this] { hidePopupGame(); }, -350.f, 205.f, 0.3f, 0.4f, kButtonPriority);

    eng::Sprite* coinFrame = frameSprite("GoldLabelFrame.png");
    coinFrame->setAnchorPoint(eng::Vec2(1.f, 0.5f));
    coinFrame->setPosition(390.f, 205.f);
    stretch(coinFrame, 135.f, 45.f);
    popupContainer->addChild(coinFrame);

    addPanelButton("More gold", "btn_getMoreGold.png", [this] { callbackGetMoreGold(); }, 225.f, 205.f, 0.3f, 0.4f,
                   kButtonPriority);

    const int32_t gold = store->getIntegerForKey(savekeys::kGoldQuantity, 0);
    goldLabel = storeLabel(formatInt("%05i", gold), gold < kBigAmount ? 25.f : 20.f, kWhite, eng::Vec2(1.f, 0.5f));
    goldLabel->setPosition(385.f, 202.f);
    popupContainer->addChild(goldLabel, 1);

    eng::Sprite* storeBg = frameSprite("StoreContainerBg.png");
    stretch(storeBg, 780.f, 370.f);
    storeBg->setPosition(0.f, -10.f);
    popupContainer->addChild(storeBg, -1);

    eng::Sprite* messageBg = frameSprite("MeassageBg.png");
    stretch(messageBg, 350.f, 350.f);
    messageBg->setPosition(200.f, -10.f);
    popupContainer->addChild(messageBg);

    coffinInfoText = describe("Use Coffin to\ntrap enemy,\nmax is ");
    drillInfoText = describe("Use Drill\nto destroy stone,\nmax is ");

    itemInfoLabel = storeLabel(coffinInfoText, 30.f, kBlack, eng::Vec2(0.f, 0.5f));
    itemInfoLabel->setPosition(60.f, 60.f);
    popupContainer->addChild(itemInfoLabel, 1);

    NButton* buy = NButton::createButtonWithFrameName(
        "puBg.png", "puBg.png", [this](NButton*) { callbackBuyPowerUpItem(); }, nullptr, 0.4f, 0.3f, 0.45f, 0.35f,
        kButtonPriority);
    buy->setPosition(200.f, -120.f);
    popupContainer->addChild(buy, 1);
    buy->setLabel(storeLabel("BUY", 80.f, kBlack, eng::Vec2(0.5f, 0.5f)), 1.f, 1.f);
    remember("Buy", buy);

    initPowerUpItem();
    initPowerUpSummary();
    // No show animation: the store is shown at full size at once, and finishedShow stays
    // false (the store has no replay or exit button).
}

void PopupGame::initPowerUpItem() {
    NButton* coffin = creatPowerUpBtn("pu_coffin.png", PowerUpType::Coffin, kItemPrice);
    coffin->setPosition(-340.f, 110.f);
    popupContainer->addChild(coffin, 1);
    remember("Coffin", coffin);

    NButton* drill = creatPowerUpBtn("pu_drill.png", PowerUpType::Drill, kItemPrice);
    drill->setPosition(-250.f, 110.f);
    popupContainer->addChild(drill, 1);
    remember("Drill", drill);

    selectionMarker = frameSprite("puSelected.png");
    selectionMarker->setScaleX(0.25f);
    selectionMarker->setScaleY(0.5f);
    selectionMarker->setPosition(-340.f, 110.f);
    popupContainer->addChild(selectionMarker, 2);
    selectedPowerUp = PowerUpType::Coffin;
}

NButton* PopupGame::creatPowerUpBtn(const std::string& frameName, PowerUpType powerUp, int price) {
    eng::SpriteFrame* bg = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("puBg.png");
    const eng::Size size = bg ? bg->getOriginalSize() : eng::Size::ZERO;
    const float w = size.width, h = size.height;
    // 75 x 100 on screen.
    const float sx = ratio(75.f, w), sy = ratio(100.f, h);
    NButton* button = NButton::createButtonWithFrameName(
        "puBg.png", "puBg.png", [this, powerUp](NButton* sender) { callbackPowerUpInformation(sender, powerUp); },
        nullptr, sx, sy, sx + 0.02f, sy + 0.02f, kButtonPriority);

    // The icon, 60 x 60 on screen, above the middle of the button.
    eng::Sprite* icon = frameSprite(frameName);
    const eng::Size is = icon->getContentSize();
    button->setMoreImage(icon, eng::Vec2(w * 0.5f, h * 0.5f + 20.f), ratio(ratio(60.f, sx), is.width),
                         ratio(ratio(60.f, sy), is.height));

    // The price tag, 40 x 20 on screen, at the bottom of the button.
    eng::Sprite* tag = frameSprite("PuPriceBg.png");
    tag->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    const eng::Size ts = tag->getContentSize();
    eng::Label* priceLabel = storeLabel(formatInt("%i", price), 140.f, kWhite, eng::Vec2(0.5f, 0.5f));
    priceLabel->setPosition(ts.width * 0.5f, ts.height * 0.5f - 5.f);
    tag->addChild(priceLabel);
    button->setMoreImage(tag, eng::Vec2(w * 0.5f, 15.f), ratio(ratio(40.f, sx), ts.width),
                         ratio(ratio(20.f, sy), ts.height));
    return button;
}

void PopupGame::initPowerUpSummary() {
    auto* store = eng::Settings::getInstance();

    eng::Label* title = storeLabel("Powerups", 20.f, kBlack, eng::Vec2(0.f, 0.f));
    title->setPosition(-375.f, -90.f);
    popupContainer->addChild(title);

    eng::Sprite* summaryBg = frameSprite("PowerUpSummaryBg.png");
    stretch(summaryBg, 200.f, 50.f);
    summaryBg->setAnchorPoint(eng::Vec2(0.f, 1.f));
    summaryBg->setPosition(-375.f, -92.f);
    popupContainer->addChild(summaryBg);

    // A count saved above the maximum (written elsewhere) shows as the maximum.
    const int32_t coffins = std::min(store->getIntegerForKey(savekeys::kCoffinQuantity, 0), kMaxItems);
    const int32_t drills = std::min(store->getIntegerForKey(savekeys::kDrillQuantity, 0), kMaxItems);

    struct Row {
        const char* frame;
        float x;
        int32_t count;
        eng::Label** label;
    };
    const Row rows[] = {{"pu_coffin.png", -340.f, coffins, &coffinCountLabel},
                        {"pu_drill.png", -245.f, drills, &drillCountLabel}};
    for (const Row& row : rows) {
        eng::Sprite* icon = frameSprite(row.frame);
        icon->setScale(ratio(40.f, icon->getContentSize().height));
        icon->setPosition(row.x, -115.f);
        popupContainer->addChild(icon, 1);
        eng::Label* count = storeLabel(formatInt("%i", row.count), 20.f, kBlack, eng::Vec2(0.f, 0.5f));
        count->setPosition(row.x + 23.f, -123.f);
        popupContainer->addChild(count, 1);
        *row.label = count;
    }
}

void PopupGame::callbackPowerUpInformation(NButton* sender, PowerUpType powerUp) {
    if (selectionMarker && sender) selectionMarker->setPosition(sender->getPosition());
    selectedPowerUp = powerUp;
    if (!itemInfoLabel) return;
    if (powerUp == PowerUpType::Drill) itemInfoLabel->setString(drillInfoText);
    else if (powerUp == PowerUpType::Coffin) itemInfoLabel->setString(coffinInfoText);
}

void PopupGame::callbackBuyPowerUpItem() {
    auto* store = eng::Settings::getInstance();
    const int32_t gold = store->getIntegerForKey(savekeys::kGoldQuantity, 0);
    const bool drill = selectedPowerUp == PowerUpType::Drill;
    const char* key = drill ? savekeys::kDrillQuantity : savekeys::kCoffinQuantity;
    eng::Label* countLabel = drill ? drillCountLabel : coffinCountLabel;
    const int32_t held = store->getIntegerForKey(key, 0);

    // The maximum is tested first: with a full stock and no coins the player is told
    // about the stock.
    if (held >= kMaxItems) {
        GameNotification* notice = GameNotification::create(typeNotification::OverMaxQuantity);
        notice->setPosition(0.f, 0.f);
        addChild(notice);
        return;
    }
    if (gold < kItemPrice) {
        GameNotification* notice = GameNotification::create(typeNotification::NotEnoughCoins);
        // Its origin falls on the screen origin (the panel stands at the screen centre).
        notice->setPosition(-400.f, -240.f);
        popupContainer->addChild(notice);
        return;
    }
    if (goldLabel) goldLabel->setString(formatInt("%i", gold - kItemPrice));
    store->setIntegerForKey(savekeys::kGoldQuantity, gold - kItemPrice);
    if (countLabel) countLabel->setString(formatInt("%i", held + 1));
    store->setIntegerForKey(key, held + 1);
    store->flush();
}

void PopupGame::callbackGetMoreGold() {
    GameNotification* notice = GameNotification::create(typeNotification::GetMoreGold);
    notice->setPosition(0.f, 0.f);
    addChild(notice, 1);
}

void PopupGame::updateGoldLable(const std::string& text) {
    if (goldLabel) goldLabel->setString(text);
}
