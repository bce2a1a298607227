#pragma once
// Menu items made of sprites (normal / selected / disabled images) and the menu node
// that holds them. The menu does no touch handling of its own unless enabled; the paged
// level grid handles touches itself and only asks items for their boxes.
#include <functional>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    void setCallback(const Callback& cb) { callback_ = cb; }
    virtual void activate();           // runs the callback when enabled
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const;                 // bounding box in the parent's space

protected:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

class MenuItemSprite : public MenuItem {
public:
    // Any image may be null except normal; the item's content size is the normal image's.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& cb);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& cb);
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImg_; }
    Node* getDisabledImage() const { return disabled_; }

protected:
    void updateImagesVisibility();
    Node* normal_ = nullptr;
    Node* selectedImg_ = nullptr;
    Node* disabled_ = nullptr;
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    // When enabled the menu registers its own touch listener (priority given) and
    // activates the item released on. Off by default.
    void setTouchHandling(bool on, int priority = -128);
    void onEnter() override;
    void onExit() override;

protected:
    bool touchHandling_ = false;
    int priority_ = -128;
    class EventListenerTouchOneByOne* listener_ = nullptr;
    MenuItem* selectedItem_ = nullptr;
};

}  // namespace eng
