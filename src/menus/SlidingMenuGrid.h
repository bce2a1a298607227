#pragma once
// A full-screen layer that lays menu items out in a grid of pages (one page per screen)
// and lets the player swipe between pages. A drag moves the pages with the finger; on
// release they snap, with a bouncing move, to the next page, the previous one or back.
// A tap on an item activates it. Optional: one background image per page, a row of page
// dots (the footer) and an animated marker above one item.
//
// The items live in an engine menu node, but the grid does all touch handling itself:
// its listener claims and swallows every touch that reaches it.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class Action;
class Event;
class EventListenerTouchOneByOne;
class Menu;
class MenuItem;
class Sprite;
class Touch;
}  // namespace eng

class SlidingMenuGrid : public eng::Layer {
public:
    // A horizontally paged grid; nullptr when it cannot be built.
    static SlidingMenuGrid* menuWithArray(const std::vector<eng::MenuItem*>& items, int cols, int rows,
                                          const eng::Vec2& origin, const eng::Vec2& spacing);
    static SlidingMenuGrid* menuWithArray(const std::vector<eng::MenuItem*>& items, int cols, int rows,
                                          const eng::Vec2& origin, const eng::Vec2& spacing, bool vertical);

    ~SlidingMenuGrid() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    bool initWithArray(const std::vector<eng::MenuItem*>& items, int cols, int rows, bool vertical,
                       const eng::Vec2& origin, const eng::Vec2& spacing);
    // Place the items page by page and count the pages started.
    void buildGrid(int cols, int rows);
    void buildGridVertical(int cols, int rows);
    // Sets the page count and adds one background image per page, centred on its page.
    void setPageCountAndLayout(int count, const std::vector<eng::Node*>& pageImages);
    // A row of dots, one per page, fixed on screen at height y (dot size and spacing in
    // design units).
    void setHorizontalFooter(const std::string& activeFrame, const std::string& inactiveFrame, float dotSize,
                             float dotSpacing, float y);
    // An animated marker 20 units wide standing dy above item number `itemNumber`
    // (counted from 1); its frames are prefix1.png ... prefixN.png, 0.1 s each.
    void initCurrentLevelIndicator(const std::string& frameName, const std::string& framePrefix, int frameCount,
                                   int itemNumber, float dy);

    // Page numbers count from 1; 0 or less shows the first page, past the end the last.
    void gotoPage(int page, bool animated);
    void moveToCurrentPage(bool animated);
    void setActivePageOnFooter();
    // Where the page container stands while the current page is shown.
    eng::Vec2 GetPositionOfCurrentPage() const;
    eng::Vec2 GetPositionOfCurrentPageWithOffset(float offset) const;

    float GetSwipeDeadZone() const { return swipeDeadZone; }
    void SetSwipeDeadZone(float deadZone) { swipeDeadZone = deadZone; }
    void setThresholdPageLimit(float limit) { thresholdPageLimit = limit; }
    bool IsVerticallyPaged() const { return isVertical; }
    void SetVerticalPaging(bool vertical) { isVertical = vertical; }

    int getPageCount() const { return pageCount; }
    int getCurrentPage() const { return currentPage; }
    eng::Node* getPageContainer() const { return pageContainer; }

private:
    friend struct SlidingMenuGridProbe;
    SlidingMenuGrid() = default;

    // The first item whose box holds the touch (in the page container's space), or none.
    eng::MenuItem* itemForTouch(eng::Touch* touch) const;
    // Travel along the paging axis.
    float axis(const eng::Vec2& v) const { return isVertical ? v.y : v.x; }
    void unselectEnabledItems();
    void removeTouchListener();

    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    int isTouching = 0;
    std::vector<eng::MenuItem*> items;   // each retained
    eng::Vec2 itemSpacing;
    eng::Vec2 menuOrigin;
    eng::Vec2 touchStart;
    eng::Vec2 touchCurrent;
    eng::Menu* itemMenu = nullptr;
    eng::MenuItem* selectedItem = nullptr;
    bool isMoving = false;
    bool isVertical = false;
    int rowCount = 0;
    int pageCount = 0;
    int currentPage = 0;
    int touchPriority = -1000;
    float thresholdPageLimit = 0.f;
    float moveDelta = 0.f;
    float swipeDeadZone = 0.f;
    float snapDurationScale = 0.f;
    std::string footerActiveImage;
    std::string footerInactiveImage;
    std::vector<eng::Sprite*> footerDots;
    eng::Vec2 lastTouch;
    eng::Node* footerNode = nullptr;
    eng::Node* pageContainer = nullptr;
    eng::Action* indicatorAnimation = nullptr;   // retained
    float stepDelta = 0.f;
    float pageHeight = 480.f;
    float pageWidth = 800.f;
    float footerWidth = 0.f;
    float footerScale = 1.f;
    eng::Sprite* indicatorSprite = nullptr;      // the marker, a child of pageContainer
};
