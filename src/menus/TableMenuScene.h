#pragma once
// Level selection: the 100 levels as numbered buttons on two swipeable area pages of 50,
// levels past the highest reached locked, an animated marker over the current level,
// page dots, and three buttons (back to the title, the store, play the current level).
// Building it starts the menu music, may ask the platform to show the rating request,
// and asks for a banner shortly after.
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {
class MenuItem;
}  // namespace eng

class SlidingMenuGrid;

class TableMenuScene : public eng::Layer {
public:
    static constexpr int kLevelCount = 100;
    static constexpr int kColumns = 10;
    static constexpr int kRows = 5;
    static constexpr int kAreaCount = 2;
    static constexpr int kButtonPriority = -1001;   // served before the grid's -1000
    static constexpr const char* kRateGroup = "RateGameSelectors";
    static constexpr const char* kRateSelector = "callBackRequestGame";

    // A new scene named "levels" holding a new level-selection layer.
    static eng::Scene* scene();
    // The layer alone, auto-released.
    static TableMenuScene* create();
    ~TableMenuScene() override;

    void onEnter() override;
    void onExit() override;

    bool initScene();
    void initButton();
    void initLevelBtnGrid();
    // Sends the rating request when it is due; answers whether it did.
    bool handleRequestRateGame();
    void showAdBanner(float dt);

    void callbackBackToMenu();
    void callbackToStore();
    void callbackPlayNow();
    void callbackGameScene(int level);
    // The platform's answer to the rating request (its params as JSON text).
    void callBackRequestGame(eng::Node* sender, const std::string& value);

    // "game_current_level" limited to 1..100.
    static int savedCurrentLevel();

private:
    friend struct TableMenuSceneProbe;
    TableMenuScene() = default;

    SlidingMenuGrid* levelGrid = nullptr;
    std::vector<eng::MenuItem*> levelButtons;   // level n at n - 1, each retained
    // Set once a level has been built and faded to: a second choice in the same frame
    // (another finger) must not build the level again.
    bool levelStarting = false;
};
