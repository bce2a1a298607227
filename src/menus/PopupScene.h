#pragma once
// The short black screen between a level and a fresh start of the same level: the
// replay buttons of the pause and game-over popups switch to it; after 0.2 s it forgets
// the old level, builds a new one and fades into it over 0.1 s.
#include <cstdint>

#include "engine/core/Node.h"

enum class typePopupScene : int32_t {
    EnterGameScene = 0,   // black screen, then a fresh level
};

class PopupScene : public eng::Layer {
public:
    static constexpr float kDelaySeconds = 0.2f;
    static constexpr float kFadeSeconds = 0.1f;

    // A new engine scene (named "transition") holding the layer; the caller runs it.
    static eng::Scene* scene(typePopupScene type);
    // Any other value than EnterGameScene shows the black screen and stays on it.
    static PopupScene* create(typePopupScene type);
    ~PopupScene() override;

    void initScene();
    void initPopupEnterGameScene();
    void finishedActionPopup();

    typePopupScene getPopupSceneType() const { return popupSceneType; }

private:
    PopupScene() = default;
    typePopupScene popupSceneType = typePopupScene::EnterGameScene;
};
