// The popups other than the store: the in-level pause and the two game-over kinds, and
// the exit, settings and new-version popups of the title menu.
#include "controls/MButton.h"
#include "engine/Engine.h"
#include "menus/PopupGame.h"
#include "services/DownloadLinkImageGame.h"

namespace {

constexpr const char* kHobo = "fonts/HoboStd.ttf";
constexpr const char* kBradBun = "fonts/BradBunR.ttf";
constexpr const char* kPanelImage = "Images/NoticeBg.png";
const eng::Color4B kBlack(0, 0, 0, 255);
const eng::Color4B kRed(255, 0, 0, 255);

// The popup's own priority is -3000, so these buttons listen at -3001.
constexpr int kButtonPriority = PopupGame::kTouchPriority - 1;   // served before the popup
constexpr int kSharedPriority = PopupGame::kTouchPriority;        // registered before the popup
// Both delays are seconds given to runShowAnimation, which waits that long after the panel has
// grown before the popup counts as fully shown.
constexpr float kPauseShowDelay = 0.1f;
constexpr float kMenuShowDelay = 0.2f;

// The promotion image is 175 units wide and stands above the lowered pause panel.
constexpr float kImageWidth = 175.f;
constexpr float kImageX = 400.f, kImageY = 390.f;
// The 250-unit pause panel centred here spans y 27 to 277, which leaves 113 units between its top
// edge and the centre of the image at 390.
constexpr float kPanelYWithImage = 152.f;
constexpr float kPanelY = 240.f;

// The exit question stays inside its 400-unit panel whatever the font's width.
constexpr float kExitTextWidth = 370.f;
// Only ever shrinks: a 500-unit label is scaled to 370 / 500 = 0.74, while one that already fits
// keeps its scale. A zero width never reaches the division.
void fitWidth(eng::Label* label, float width) {
    const float w = label->getContentSize().width;
    if (w > width) label->setScale(width / w);
}

eng::Label* textOf(const std::string& text, const char* font, float size) {
    eng::Label* label = eng::Label::createWithTTF(text, font, size);
    label->setTextColor(kBlack);
    return label;
}

}  // namespace

// The container has to exist before any addPanel call, since those helpers place their nodes on
// it. It is created at the screen centre and moved once it is known whether a promotion image is
// shown.
void PopupGame::initPauseGame() {
    initBackGround();
    addContainer(kPanelY);

    float panelY = kPanelY;
    // Without a fetcher, or while it has no image, the pause popup opens as a plain centred panel.
    DownloadLinkImageGame* fetcher = DownloadLinkImageGame::instance;
    imageGame = fetcher ? fetcher->getImageGame() : nullptr;
    // The width test also protects the division below; an image without a width is treated as no
    // image.
    if (imageGame && imageGame->getContentSize().width > 0.f) {
        // Shared by every pause popup: take it from the previous one.
        if (imageGame->getParent()) imageGame->removeFromParentAndCleanup(false);
        // One factor for both axes keeps the proportions: an image 350 units wide gets scale 0.5.
        imageGame->setScale(kImageWidth / imageGame->getContentSize().width);
        imageGame->setPosition(kImageX, kImageY);
        // Added to the popup and not to the panel, so it keeps its screen position and does not
        // grow with the show animation.
        addChild(imageGame, 100);
        // 200 puts the image above the panel at 102 and the title and buttons at 103.
        imageGame->setGlobalZOrder(200);
        panelY = kPanelYWithImage;
    } else {
        // Past this point a non-null imageGame means that the image is a child of this popup.
        imageGame = nullptr;
    }
    popupContainer->setPosition(400.f, panelY);

    // The in-level kinds set global orders: the panel image gets 102, the title and buttons 103,
    // so the controls draw over the panel whatever their local order.
    addPanelImage(kPanelImage, 380.f, 250.f, 0)->setGlobalZOrder(102);
    eng::Sprite* title = addPanelImage("Images/pause.png", 120.f, 40.f, 0);
    title->setPosition(0.f, 100.f);
    title->setGlobalZOrder(103);

    auto* audio = eng::Audio::getInstance();
    // `field` is the member that keeps the button after building, or null when the popup needs no
    // pointer to it later; only the two audio switches use it.
    struct Entry {
        const char* name;
        std::string frame;
        std::function<void()> action;
        float x, y, idle, pressed;
        MButton** field;
    };
    // The audio frames are chosen from the volumes at this moment, so the switches open in their
    // current state. Resume calls removePopup directly and so skips the close animation that
    // hidePopupGame plays.
    const Entry entries[] = {
        {"Home", "menu_table.png", [this] { callbackHome(); }, -120.f, -50.f, 0.6f, 0.7f, nullptr},
        {"Replay", "replay.png", [this] { callbackReplayGame(); }, 0.f, -50.f, 0.6f, 0.7f, nullptr},
        {"Resume", "resume_play.png", [this] { removePopup(); }, 120.f, -50.f, 0.6f, 0.7f, nullptr},
        {"Sound", soundFrame(audio->getEffectsVolume()), [this] { callbackSoundGame(); }, -120.f, 50.f, 0.3f, 0.4f,
         &soundButton},
        {"Music", musicFrame(audio->getBackgroundMusicVolume()), [this] { callbackMusicGame(); }, -46.f, 50.f, 0.3f,
         0.4f, &musicButton},
        {"Help", "btn_help.png", [this] { callbackHelp(); }, 28.f, 50.f, 0.3f, 0.4f, nullptr},
    };
    for (const Entry& e : entries) {
        MButton* button = addPanelButton(e.name, e.frame, e.action, e.x, e.y, e.idle, e.pressed, kButtonPriority);
        button->setButtonGlobalZOder(103);
        if (e.field) *e.field = button;
    }
    runShowAnimation(kPauseShowDelay);
}

// The dark image at -1 lies behind the container at 0. "No" leaves through the close animation,
// "Yes" goes to callbackExitGame.
void PopupGame::initExitGame() {
    addDarkImage(-1);
    addContainer(kPanelY);
    addPanelImage(kPanelImage, 400.f, 180.f, -1);
    // The question and buttons are added after the animation starts, but as children of the panel
    // they still scale with it.
    runShowAnimation(kMenuShowDelay);

    eng::Label* question = addPanelLabel("Do you really want to exit ?", kBradBun, 33.f, kBlack, 0.f, 50.f, 1);
    fitWidth(question, kExitTextWidth);
    // These buttons share the popup's priority, so they get a touch first only as long as their
    // listeners are registered before the popup's.
    MButton* no = addPanelButton("No", "btn_bg.png", [this] { hidePopupGame(); }, -120.f, -40.f, 0.3f, 0.35f,
                                 kSharedPriority, 1);
    MButton* yes = addPanelButton("Yes", "btn_bg.png", [this] { callbackExitGame(); }, 120.f, -40.f, 0.3f, 0.35f,
                                  kSharedPriority, 1);
    no->setLabel(textOf("No", kBradBun, 33.f), 3.5f, 3.5f);
    yes->setLabel(textOf("Yes", kBradBun, 33.f), 3.5f, 3.5f);
}

// The dark image is at 0 here, so the container must be at 1 to stand above it. The panel image's
// -1 counts only inside the container and puts it behind the buttons there.
void PopupGame::initSettingGame() {
    addDarkImage(0);
    addContainer(kPanelY, 1);
    addPanelImage(kPanelImage, 300.f, 150.f, -1);
    runShowAnimation(kMenuShowDelay);

    auto* audio = eng::Audio::getInstance();
    // The panel is 300 x 150, so (150, 75) centres the close button on its top right corner.
    addPanelButton("Close", "btn_cancel .png", [this] { hidePopupGame(); }, 150.f, 75.f, 0.25f, 0.3f,
                   kButtonPriority);
    soundButton = addPanelButton("Sound", soundFrame(audio->getEffectsVolume()), [this] { callbackSoundGame(); },
                                 -70.f, 0.f, 0.5f, 0.6f, kButtonPriority);
    musicButton = addPanelButton("Music", musicFrame(audio->getBackgroundMusicVolume()),
                                 [this] { callbackMusicGame(); }, 70.f, 0.f, 0.5f, 0.6f, kButtonPriority);
}

// Update is the only button of this kind; there is no separate one to close or postpone.
void PopupGame::initUpdateGame() {
    addDarkImage(-1);
    addContainer(kPanelY);
    addPanelImage(kPanelImage, 400.f, 180.f, -1);
    addPanelLabel("New version, please update !", kHobo, 28.f, kRed, 0.f, 60.f, 1);
    MButton* update = addPanelButton("Update", "btn_bg.png", [this] { callbackUpdateGame(); }, 0.f, -15.f, 0.5f,
                                     0.55f, kSharedPriority, 1);
    update->setLabel(textOf("Update", kHobo, 20.f), 3.f, 3.f);
    runShowAnimation(kMenuShowDelay);
}

void PopupGame::initGameOverNoReward() {
    initBackGround();
    addContainer(kPanelY);
    addPanelImage(kPanelImage, 300.f, 180.f, 0)->setGlobalZOrder(102);
    // The label has the same global and local order as the panel image, so it must be added after
    // the image to be drawn on top.
    addPanelLabel("Game Over", kHobo, 30.f, kRed, 0.f, 60.f, 0)->setGlobalZOrder(102);
    addPanelButton("Home", "menu_table.png", [this] { callbackHome(); }, -70.f, -10.f, 0.6f, 0.7f, kButtonPriority)
        ->setButtonGlobalZOder(103);
    addPanelButton("Replay", "replay.png", [this] { callbackReplayGame(); }, 70.f, -10.f, 0.6f, 0.7f,
                   kButtonPriority)
        ->setButtonGlobalZOder(103);
    runShowAnimation(kMenuShowDelay);
}

// The panel is 300 units tall against 180 for the kind without a reward, which makes room for the
// Continue row at y 10 above Home and Replay at -80.
void PopupGame::initGameOverLivesReward() {
    initBackGround();
    addContainer(kPanelY);
    addPanelImage(kPanelImage, 300.f, 300.f, 0)->setGlobalZOrder(102);
    addPanelLabel("Out of Lives", kHobo, 30.f, kRed, 0.f, 110.f, 0)->setGlobalZOrder(102);
    addPanelLabel("Continue with (free) ?", kHobo, 20.f, kBlack, 0.f, 80.f, 0)->setGlobalZOrder(102);
    addPanelButton("Continue", "btn_livesRewarded.png", [this] { callbackViewRewardedVideo(); }, 0.f, 10.f, 0.5f,
                   0.55f, kButtonPriority)
        ->setButtonGlobalZOder(103);
    addPanelButton("Home", "menu_table.png", [this] { callbackHome(); }, -70.f, -80.f, 0.5f, 0.55f, kButtonPriority)
        ->setButtonGlobalZOder(103);
    addPanelButton("Replay", "replay.png", [this] { callbackReplayGame(); }, 70.f, -80.f, 0.5f, 0.55f,
                   kButtonPriority)
        ->setButtonGlobalZOder(103);
    // Not animated: shown at full size at once, and replay works from the first frame.
    finishedShowPopup();
}
