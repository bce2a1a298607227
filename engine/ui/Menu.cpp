/*
 * Gives menu items a press state, a callback and a choice of image, and lets a menu turn touches
 * into item presses. While touch handling is on, entering the scene registers a touch listener
 * whose handlers share selectedItem_: a touch picks an item, a move swaps it, a release activates
 * it and a cancel drops it. The menu holds one reference on its listener and one on the pressed
 * item, and leaving the scene gives both back.
 */
#include "engine/ui/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/Input.h"

namespace eng {

// ---- MenuItem ----------------------------------------------------------------------
void MenuItem::activate() {
    if (enabled_ && callback_) callback_(this);
}

Rect MenuItem::rect() const { return getBoundingBox(); }

// ---- MenuItemSprite ------------------------------------------------------------------
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, cb)) {
        // The item is not autoreleased yet, so a failed one has to be deleted by hand; a null
        // normal image ends here.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    if (!normal || !Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = cb;
    enabled_ = true;
    selected_ = false;
    // The images sit on the item's own origin and fill its content box.
    Node* images[3] = {normal, selected, disabled};
    for (Node* img : images) {
        if (!img) continue;
        img->setAnchorPoint(Vec2::ZERO);
        img->setPosition(Vec2::ZERO);
        addChild(img);
    }
    // The pointers must be in place before updateImagesVisibility runs: while they are null it
    // touches no image, and the images would keep whatever visibility they came with.
    normal_ = normal;
    selectedImg_ = selected;
    disabled_ = disabled;
    setContentSize(normal->getContentSize());
    updateImagesVisibility();
    return true;
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Exactly one image shows: disabled (when there is one) for a disabled item, the
    // selected one while selected, otherwise the normal one.
    Node* shown = normal_;
    if (!enabled_) {
        if (disabled_) shown = disabled_;
    } else if (selected_ && selectedImg_) {
        shown = selectedImg_;
    }
    for (Node* img : {normal_, selectedImg_, disabled_})
        if (img) img->setVisible(img == shown);
}

// ---- Menu ------------------------------------------------------------------------------
Menu* Menu::create() { return createAuto<Menu>(); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = create();
    if (!m) return nullptr;
    for (MenuItem* item : items)
        if (item) m->addChild(item);
    return m;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(Vec2::ZERO);
    return true;
}

namespace {
MenuItem* itemAt(Menu* menu, const Touch* touch) {
    const Vec2 p = menu->convertTouchToNodeSpace(touch);
    const auto& children = menu->getChildren();
    // Topmost first: later children draw over earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}
}  // namespace

void Menu::setTouchHandling(bool on, int priority) {
    touchHandling_ = on;
    priority_ = priority;
    // A running menu leaves and enters again so that the listener is registered anew with the new
    // setting and priority; otherwise the next onEnter picks them up.
    if (isRunning()) {
        onExit();
        onEnter();
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    if (!touchHandling_) return;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (listener_) {
        dispatcher->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!isVisible() || selectedItem_) return false;
        // A hidden ancestor hides the menu too, though the menu's own flag stays true, so the
        // whole parent chain is checked.
        for (Node* n = getParent(); n; n = n->getParent())
            if (!n->isVisible()) return false;
        selectedItem_ = itemAt(this, t);
        if (!selectedItem_) return false;
        selectedItem_->retain();
        selectedItem_->selected();
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        MenuItem* now = itemAt(this, t);
        // Sliding within the same item changes nothing. Sliding off leaves selectedItem_ null, so
        // a release there activates nothing, and sliding onto another item selects that one.
        if (now == selectedItem_) return;
        if (selectedItem_) {
            selectedItem_->unselected();
            selectedItem_->release();
        }
        selectedItem_ = now;
        if (selectedItem_) {
            selectedItem_->retain();
            selectedItem_->selected();
        }
    };
    l->onTouchEnded = [this](Touch*, Event*) {
        MenuItem* item = selectedItem_;
        // Cleared before activate() because the callback may take the menu out of the scene, and
        // onExit would then release the same item again. The reference kept in item holds it alive
        // until the callback returns.
        selectedItem_ = nullptr;
        if (!item) return;
        item->unselected();
        item->activate();
        item->release();
    };
    l->onTouchCancelled = [this](Touch*, Event*) {
        MenuItem* item = selectedItem_;
        selectedItem_ = nullptr;
        if (!item) return;
        item->unselected();
        item->release();
    };
    l->retain();
    listener_ = l;
    dispatcher->addEventListenerWithFixedPriority(l, priority_);
}

void Menu::onExit() {
    if (listener_) {
        // The Director may already be gone during teardown, so it is looked up without assuming it
        // exists; the menu's own reference is released either way.
        if (Director* d = Director::peekInstance()) d->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_->release();
        selectedItem_ = nullptr;
    }
    Layer::onExit();
}

}  // namespace eng
