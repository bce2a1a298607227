#pragma once
// The level's direction pad: a background with four arrows. A finger put down on it
// steers the player by its angle around the pad's centre (which also lights the arrow of
// that sector); lifting it stops the player. The pad's origin is the background's centre.
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class Sprite;
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace eng

class FourDirButton : public eng::Node {
public:
    // Scale for the images, touch priority. The pad starts disabled. Missing frames give
    // empty images, never a crash.
    static FourDirButton* create(float scale, int priority);
    ~FourDirButton() override;
    void onEnter() override;
    void onExit() override;

    // Builds the images and the touch area (for a pad made without create).
    virtual bool initEntity();
    virtual void setPriority(int priority);
    virtual bool initButtonImage();
    // The background frame's own size, unscaled.
    virtual eng::Size getOriginalSize() const;
    // Scales the images and the touch area (btnScale keeps its creation value).
    virtual void setBtnScale(float scale);
    // Background opacity o - 50, arrows o, each clamped to 0..255.
    virtual void setBtnOpacity(float opacity);
    // Background drawn at z - 1, arrows at z.
    virtual void setButtonGlobalZOder(int z);
    virtual void setEnabled(bool enabled) { this->enabled = enabled; }
    virtual bool isEnabled() const { return enabled; }
    // The touch area, centred on the origin.
    virtual eng::Rect rect() const;

    // Angle of the touch around the centre, lights the arrow, steers the player.
    virtual void updateMoveCommand(eng::Touch* touch, bool justBegan);
    // Lights the arrow of the angle's sector (degrees); a NaN changes nothing.
    virtual void setImageOn(float angle);
    virtual void setImageEnd();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMove(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    float getMoveAngle() const { return moveAngle; }
    const eng::Vec2& getTouchPoint() const { return touchPoint; }
    float getBtnScale() const { return btnScale; }
    int getTouchPriority() const { return touchPriority; }
    const eng::Size& getBtnSize() const { return btnSize; }
    eng::Sprite* getBtnBackground() const { return btnBackground; }
    eng::Sprite* getBtnRight() const { return btnRight; }
    eng::Sprite* getBtnUp() const { return btnUp; }
    eng::Sprite* getBtnLeft() const { return btnLeft; }
    eng::Sprite* getBtnDown() const { return btnDown; }

protected:
    FourDirButton();
    void removeListener();

private:
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    float btnScale = 1.f;
    int touchPriority = -1000;
    bool enabled = false;
    float moveAngle = 0.f;
    eng::Vec2 touchPoint;
    eng::Size btnSize;
    eng::Node* btnContainer = nullptr;
    eng::Sprite* btnBackground = nullptr;
    eng::Sprite* btnRight = nullptr;
    eng::Sprite* btnUp = nullptr;
    eng::Sprite* btnLeft = nullptr;
    eng::Sprite* btnDown = nullptr;
};
