/*
 * Checks menu items on their own and then inside a menu that handles touches. An item gets up to
 * three image nodes and shows the one that fits its enabled and selected state; activate() runs
 * its callback. In the last test touches go through the director's dispatcher to the menu, which
 * selects the item under the finger and activates it on release. The running scene and the
 * director come from the shared engine fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Menu.h"

namespace {

using eng::MenuItemSprite;
using eng::Node;
using eng::Vec2;
using etest::EngineTest;

class MenuTest : public EngineTest {
protected:
    // Plain nodes serve as images, because an item needs just their size and visibility here and
    // no texture.
    Node* image(float w = 60, float h = 40) {
        auto* n = Node::create();
        n->setContentSize(eng::Size(w, h));
        return n;
    }
};

// Disabled wins over pressed, and a state without an image of its own falls back to the normal
// image. "disabled while pressed" calls selected() on an item already disabled and still expects
// the disabled image.
TEST_F(MenuTest, ExactlyTheRightImageShows) {
    enum Shown { Normal, Selected, Disabled };
    const struct {
        const char* what;
        bool withSelected, withDisabled, enabled, selected;
        Shown shown;
    } cases[] = {
        {"idle", true, true, true, false, Normal},
        {"pressed", true, true, true, true, Selected},
        {"pressed without a pressed image", false, true, true, true, Normal},
        {"disabled", true, true, false, false, Disabled},
        {"disabled while pressed", true, true, false, true, Disabled},
        {"disabled without a disabled image", true, false, false, false, Normal},
    };
    for (const auto& c : cases) {
        Node* normal = image();
        Node* selected = c.withSelected ? image() : nullptr;
        Node* disabled = c.withDisabled ? image() : nullptr;
        auto* item = MenuItemSprite::create(normal, selected, disabled, nullptr);
        item->setEnabled(c.enabled);
        if (c.selected) item->selected();
        EXPECT_EQ(normal->isVisible(), c.shown == Normal) << c.what;
        // An image left out is a null pointer here, so its visibility is checked only where it was
        // made.
        if (selected) {
            EXPECT_EQ(selected->isVisible(), c.shown == Selected) << c.what;
        }
        if (disabled) {
            EXPECT_EQ(disabled->isVisible(), c.shown == Disabled) << c.what;
        }
        // Undoes both states, after which the normal image must show again whichever case came
        // before.
        item->unselected();
        item->setEnabled(true);
        EXPECT_TRUE(normal->isVisible()) << c.what << " (back to idle)";
    }
}

// The item takes its size from the normal image and is anchored at its centre. Half of 60 x 40 is
// 30 x 20, and around (100, 200) that starts at (100 - 15, 200 - 10) = (85, 190).
TEST_F(MenuTest, RectIsTheBoundingBoxInTheParentsSpace) {
    auto* item = MenuItemSprite::create(image(60, 40), nullptr, nullptr, nullptr);
    item->setPosition(100, 200);
    item->setScale(0.5f);
    const eng::Rect r = item->rect();
    EXPECT_FLOAT_EQ(r.origin.x, 85.f);
    EXPECT_FLOAT_EQ(r.origin.y, 190.f);
    EXPECT_FLOAT_EQ(r.size.width, 30.f);
    EXPECT_FLOAT_EQ(r.size.height, 20.f);
    // Scaling changes the rectangle in the parent, not the item's own content size.
    EXPECT_EQ(item->getContentSize(), eng::Size(60, 40));
}

TEST_F(MenuTest, ActivateRunsTheCallbackOnlyWhenEnabled) {
    std::vector<Node*> calls;
    auto* item = MenuItemSprite::create(image(), nullptr, nullptr, [&](Node* sender) { calls.push_back(sender); });
    item->activate();
    item->setEnabled(false);
    item->activate();
    item->setEnabled(true);
    item->activate();
    // Two entries for three calls: the one made while disabled is dropped. The callback receives
    // the item itself as the sender.
    EXPECT_EQ(calls, (std::vector<Node*>{item, item}));
    auto* silent = MenuItemSprite::create(image(), nullptr, nullptr, nullptr);
    silent->activate();  // no callback: nothing happens
    // The normal image is required; without it the factory gives no item, even when a pressed
    // image is there.
    EXPECT_EQ(MenuItemSprite::create(nullptr, image(), nullptr, nullptr), nullptr);
}

TEST_F(MenuTest, MenuWithTouchHandlingActivatesTheItemReleasedOn) {
    std::vector<std::string> log;
    auto* a = MenuItemSprite::create(image(), image(), nullptr, [&](Node*) { log.push_back("a"); });
    auto* b = MenuItemSprite::create(image(), image(), nullptr, [&](Node*) { log.push_back("b"); });
    a->setPosition(100, 100);
    b->setPosition(300, 100);
    // The items are 60 wide and centred on their positions, so "a" spans x 70..130 and "b"
    // 270..330. A finger at x = 500 is on neither.
    auto* menu = eng::Menu::createWithArray({a, b});
    menu->setTouchHandling(true, -128);
    scene->addChild(menu);
    auto* d = director()->getEventDispatcher();
    using eng::TouchPhase;

    d->dispatchTouch(TouchPhase::Began, 0, Vec2(100, 100));
    EXPECT_TRUE(a->isSelected());
    d->dispatchTouch(TouchPhase::Ended, 0, Vec2(100, 100));
    EXPECT_FALSE(a->isSelected());

    d->dispatchTouch(TouchPhase::Began, 0, Vec2(300, 100));
    d->dispatchTouch(TouchPhase::Moved, 0, Vec2(500, 100));  // slid off: nothing selected
    EXPECT_FALSE(b->isSelected());
    // Released away from the items, so no callback runs, although the touch began on "b".
    d->dispatchTouch(TouchPhase::Ended, 0, Vec2(500, 100));

    // A disabled item is not activated even by a press and release right on it, so the log still
    // holds just "a".
    b->setEnabled(false);
    d->dispatchTouch(TouchPhase::Began, 0, Vec2(300, 100));
    d->dispatchTouch(TouchPhase::Ended, 0, Vec2(300, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));

    menu->removeFromParent();
    // Taking the menu out of the scene also unregisters its touch listener; otherwise the
    // dispatcher would go on serving a menu that is no longer shown.
    EXPECT_EQ(d->listenerCount(), 0u);
}

}  // namespace
