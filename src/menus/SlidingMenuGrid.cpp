/*
 * Lays menu items out in pages of columns and rows and lets a finger drag the pages sideways or,
 * in a vertical grid, up and down. Items, page images and the level marker hang on one container,
 * and scrolling moves only that container; the footer dots stay on the layer itself. currentPage
 * counts from zero and decides where the container rests: a drag offsets it from there, and the
 * release picks a page and snaps to it. Initialisation must come first, and the page count must be
 * final before the footer is built, because it sets the number of dots.
 */
#include "menus/SlidingMenuGrid.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"

namespace {
// Marks the snap on the container, so that a new drag or another snap can stop it by tag.
constexpr int kSnapActionTag = 0x5111;
constexpr float kSnapSeconds = 0.3f;
constexpr float kStepFilter = 2.f;          // finger travel below this is jitter
constexpr float kIndicatorWidth = 20.f;
constexpr float kIndicatorFrameSeconds = 0.1f;
constexpr float kActiveDotGrowth = 0.15f;
}  // namespace

SlidingMenuGrid* SlidingMenuGrid::menuWithArray(const std::vector<eng::MenuItem*>& items, int cols, int rows,
                                                const eng::Vec2& origin, const eng::Vec2& spacing) {
    return menuWithArray(items, cols, rows, origin, spacing, false);
}

// Returns null when there is no column or no row. The grid is deleted directly in that case
// because it is not yet in the autorelease pool; a successful one is autoreleased, so the caller
// must add or retain it.
SlidingMenuGrid* SlidingMenuGrid::menuWithArray(const std::vector<eng::MenuItem*>& items, int cols, int rows,
                                                const eng::Vec2& origin, const eng::Vec2& spacing,
                                                bool vertical) {
    auto* grid = new SlidingMenuGrid();
    if (!grid->initWithArray(items, cols, rows, vertical, origin, spacing)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

// Gives back the references the grid took itself: one for the indicator animation and one for each
// item in the list.
SlidingMenuGrid::~SlidingMenuGrid() {
    removeTouchListener();
    if (indicatorAnimation) indicatorAnimation->release();
    for (eng::MenuItem* item : items) item->release();
}

bool SlidingMenuGrid::init() { return eng::Layer::init(); }

bool SlidingMenuGrid::initWithArray(const std::vector<eng::MenuItem*>& newItems, int cols, int rows,
                                    bool vertical, const eng::Vec2& origin, const eng::Vec2& spacing) {
    if (!init()) return false;
    // A grid with no column or no row could place nothing and would divide by zero.
    if (cols < 1 || rows < 1) return false;

    pageContainer = eng::Node::create();
    pageContainer->setPosition(0.f, 0.f);
    addChild(pageContainer);

    // A quarter of the page, for example 200 units when a page is 800 wide; onTouchMoved uses it
    // to limit drags on the end pages.
    thresholdPageLimit = vertical ? 0.25f * pageHeight : 0.25f * pageWidth;
    selectedItem = nullptr;

    for (eng::MenuItem* item : items) item->release();
    items.clear();
    for (eng::MenuItem* item : newItems) {
        // Null entries are dropped and leave no gap, so item numbers and grid cells count only the
        // real items.
        if (!item) continue;
        // The list holds raw pointers, so it needs its own reference to each item besides the one
        // held by the menu.
        item->retain();
        items.push_back(item);
    }

    itemMenu = eng::Menu::create();
    itemMenu->setPosition(0.f, 0.f);
    pageContainer->addChild(itemMenu, 0);
    for (eng::MenuItem* item : items) itemMenu->addChild(item, 1);

    itemSpacing = spacing;
    menuOrigin = origin;
    rowCount = rows;
    isVertical = vertical;
    currentPage = 0;
    isMoving = false;
    isTouching = 0;
    swipeDeadZone = 10.f;
    snapDurationScale = 1.f;

    // Both builders read menuOrigin and itemSpacing, so those must be set before this point.
    if (isVertical)
        buildGridVertical(cols, rows);
    else
        buildGrid(cols, rows);
    return true;
}

// Fills each row from the left, the rows from the top, then starts a page to the right. With 3
// columns and 2 rows, the eighth item lands on the second page, first row, second column.
void SlidingMenuGrid::buildGrid(int cols, int rows) {
    const eng::Vec2 here = getPosition();
    int col = 0, row = 0, page = 0;
    for (eng::MenuItem* item : items) {
        // The origin's y is a distance down from the top edge of the page, while node coordinates
        // grow upward, hence the subtraction.
        item->setPosition(here.x + menuOrigin.x + itemSpacing.x * float(col) + pageWidth * float(page),
                          here.y + (pageHeight - menuOrigin.y) - itemSpacing.y * float(row));
        if (++col == cols) {
            col = 0;
            if (++row == rows) {
                row = 0;
                ++page;
            }
        }
    }
    // A page that was just filled has already advanced `page`, so only a partly filled one adds to
    // it: with 6 cells per page, 6 items give 1 page and 7 give 2.
    pageCount = page + ((col > 0 || row > 0) ? 1 : 0);
}

void SlidingMenuGrid::buildGridVertical(int cols, int rows) {
    const eng::Vec2 here = getPosition();
    int col = 0, row = 0, page = 0;
    for (eng::MenuItem* item : items) {
        // Same filling order as buildGrid, but each further page lies one page height lower
        // instead of to the right.
        item->setPosition(here.x + menuOrigin.x + itemSpacing.x * float(col),
                          here.y + (pageHeight - menuOrigin.y) - itemSpacing.y * float(row) -
                              pageHeight * float(page));
        if (++col == cols) {
            col = 0;
            if (++row == rows) {
                row = 0;
                ++page;
            }
        }
    }
    pageCount = page + ((col > 0 || row > 0) ? 1 : 0);
}

// Replaces the page count worked out from the items. The images are centred on their pages from
// left to right, behind the items at -1; a null entry is skipped but still uses up its page.
void SlidingMenuGrid::setPageCountAndLayout(int count, const std::vector<eng::Node*>& pageImages) {
    pageCount = count;
    for (std::size_t i = 0; i < pageImages.size(); ++i) {
        eng::Node* image = pageImages[i];
        if (!image) continue;
        pageContainer->addChild(image, -1);
        image->setPosition(pageWidth * 0.5f + pageWidth * float(i), pageHeight * 0.5f);
    }
}

void SlidingMenuGrid::setHorizontalFooter(const std::string& activeFrame, const std::string& inactiveFrame,
                                          float dotSize, float dotSpacing, float y) {
    if (footerNode) {
        // A second footer replaces the first.
        footerNode->removeFromParent();
        // The dots belonged to the node just removed, so their pointers must go with it.
        footerDots.clear();
    }
    footerNode = eng::Node::create();
    addChild(footerNode);
    footerActiveImage = activeFrame;
    footerInactiveImage = inactiveFrame;
    // Distance from the first dot to the last plus one dot: 5 pages with spacing 30 and size 12
    // give 132, which puts the node at x 334 on an 800-unit page.
    footerWidth = float(pageCount - 1) * dotSpacing + dotSize;
    for (int i = 0; i < pageCount; ++i) {
        eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName(inactiveFrame);
        if (!dot) dot = eng::Sprite::create();
        const float width = dot->getContentSize().width;
        if (width > 0.f) dot->setScale(dotSize / width);
        dot->setPosition(float(i) * dotSpacing, 0.f);
        footerNode->addChild(dot);
        footerDots.push_back(dot);
    }
    if (!footerDots.empty()) {
        // Every dot is made from the same frame, so the first one's scale stands for all of them.
        footerScale = footerDots.front()->getScale();
        footerNode->setPosition((pageWidth - footerWidth) * 0.5f, y);
        setActivePageOnFooter();
    }
}

// Resets every dot before marking the current one, so the caller need not know which page was
// active before. The growth is added, not multiplied: a dot at scale 0.5 becomes 0.65.
void SlidingMenuGrid::setActivePageOnFooter() {
    for (eng::Sprite* dot : footerDots) {
        dot->setSpriteFrame(footerInactiveImage);
        dot->setScale(footerScale);
    }
    if (currentPage >= 0 && currentPage < int(footerDots.size())) {
        eng::Sprite* dot = footerDots[std::size_t(currentPage)];
        dot->setSpriteFrame(footerActiveImage);
        dot->setScale(footerScale + kActiveDotGrowth);
    }
}

// itemNumber counts from 1. The marker stands on its bottom centre, `dy` above the item's
// position, and scrolls with the pages because it is a child of the container.
void SlidingMenuGrid::initCurrentLevelIndicator(const std::string& frameName, const std::string& framePrefix,
                                                int frameCount, int itemNumber, float dy) {
    eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName(frameName);
    if (!marker) marker = eng::Sprite::create();
    const float width = marker->getContentSize().width;
    if (width > 0.f) marker->setScale(kIndicatorWidth / width);
    marker->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    pageContainer->addChild(marker, 2);
    indicatorSprite = marker;

    std::vector<std::string> names;
    // Frame names run from 1 to frameCount: prefix "a" with 3 frames gives a1.png, a2.png and
    // a3.png.
    for (int i = 1; i <= frameCount; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, "%s%i%s", framePrefix.c_str(), i, ".png");
        names.emplace_back(name);
    }
    auto* animation = eng::Animation::createWithFrameNames(names, kIndicatorFrameSeconds);
    if (indicatorAnimation) indicatorAnimation->release();
    indicatorAnimation = eng::RepeatForever::create(eng::Animate::create(animation));
    // This reference keeps the stored pointer valid even after the marker stops the action; it is
    // released on replacement or in the destructor.
    indicatorAnimation->retain();
    marker->runAction(indicatorAnimation);

    // An item number outside the list marks nothing (and reads no item).
    if (itemNumber < 1 || itemNumber > int(items.size())) {
        marker->setVisible(false);
        return;
    }
    // The item's position can be used as it is because itemMenu sits at the container's origin.
    const eng::Vec2 at = items[std::size_t(itemNumber - 1)]->getPosition();
    marker->setPosition(at.x, at.y + dy);
}

// `page` counts from 1 and is clamped: with 5 pages, 3 gives index 2, 0 gives index 0 and 9 gives
// index 4.
void SlidingMenuGrid::gotoPage(int page, bool animated) {
    if (page <= 0)
        currentPage = 0;
    else if (page > pageCount)
        currentPage = pageCount > 0 ? pageCount - 1 : 0;
    else
        currentPage = page - 1;
    moveToCurrentPage(animated);
}

// The container moves against the page order. Index 2 rests at x -1600 with 800-unit pages, but at
// y +960 in a vertical grid with 480-unit pages, since those pages lie below each other. The other
// axis keeps its present value.
eng::Vec2 SlidingMenuGrid::GetPositionOfCurrentPage() const {
    const eng::Vec2 now = pageContainer ? pageContainer->getPosition() : eng::Vec2::ZERO;
    if (isVertical) return eng::Vec2(now.x, pageHeight * float(currentPage));
    return eng::Vec2(-pageWidth * float(currentPage), now.y);
}

eng::Vec2 SlidingMenuGrid::GetPositionOfCurrentPageWithOffset(float offset) const {
    eng::Vec2 p = GetPositionOfCurrentPage();
    if (isVertical)
        p.y += offset;
    else
        p.x += offset;
    return p;
}

void SlidingMenuGrid::moveToCurrentPage(bool animated) {
    const eng::Vec2 target = GetPositionOfCurrentPage();
    // A new snap (or a jump) replaces a snap still under way.
    pageContainer->stopActionByTag(kSnapActionTag);
    if (animated) {
        eng::Action* snap = eng::EaseBounceIn::create(eng::MoveTo::create(kSnapSeconds * snapDurationScale, target));
        snap->setTag(kSnapActionTag);
        pageContainer->runAction(snap);
    } else {
        pageContainer->setPosition(target);
    }
    // The dots change as soon as the snap starts, not when it arrives.
    if (footerNode) setActivePageOnFooter();
}

// ---- touches ------------------------------------------------------------------------

void SlidingMenuGrid::onEnter() {
    eng::Layer::onEnter();
    removeTouchListener();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // onTouchBegan returns true for every touch, so with swallowing on, nothing that reaches the
    // grid goes on to later listeners.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, touchPriority);
    touchListener = listener;
}

void SlidingMenuGrid::onExit() {
    removeTouchListener();
    eng::Layer::onExit();
}

// Can be called repeatedly, since the pointer is cleared. When there is no director, only the
// pointer is dropped.
void SlidingMenuGrid::removeTouchListener() {
    if (!touchListener) return;
    if (eng::Director* director = eng::Director::peekInstance())
        director->getEventDispatcher()->removeEventListener(touchListener);
    touchListener = nullptr;
}

// Tests in the menu's own space, which scrolls with the pages, so the item rectangles hold at any
// scroll position. Disabled items are returned too; callers check isEnabled. Where items overlap,
// the first in the list wins.
eng::MenuItem* SlidingMenuGrid::itemForTouch(eng::Touch* touch) const {
    const eng::Vec2 p = itemMenu->convertTouchToNodeSpace(touch);
    for (eng::MenuItem* item : items)
        if (item->rect().containsPoint(p)) return item;
    return nullptr;
}

void SlidingMenuGrid::unselectEnabledItems() {
    for (eng::MenuItem* item : items)
        if (item->isEnabled()) item->unselected();
}

bool SlidingMenuGrid::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Measured in the layer's space, which stays still while the container moves, so scrolling
    // does not distort the travel.
    touchStart = convertTouchToNodeSpace(touch);
    lastTouch = touchStart;
    // A second finger while one is down is claimed and only restarts the travel.
    if (isTouching) return true;
    if (!isMoving) {
        selectedItem = itemForTouch(touch);
        if (selectedItem && selectedItem->isEnabled()) selectedItem->selected();
    }
    isTouching = 1;
    return true;
}

void SlidingMenuGrid::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // The selection is lost only when the finger is over no item at all. Once cleared it does not
    // come back during this touch, so the release activates nothing.
    if (!itemForTouch(touch) && selectedItem && selectedItem->isEnabled()) {
        selectedItem->unselected();
        selectedItem = nullptr;
    }
    touchCurrent = convertTouchToNodeSpace(touch);
    stepDelta = axis(touchCurrent) - axis(lastTouch);
    moveDelta = axis(touchCurrent) - axis(touchStart);
    // lastTouch advances only for accepted steps, so slow movement adds up: two moves of 1.5 units
    // count as a step of 3 on the second.
    if (std::fabs(stepDelta) < kStepFilter) return;
    lastTouch = touchCurrent;

    // The first page may be dragged outward (right / down) and the last page outward
    // (left / up) only while the travel stays under the limit; inward drags are free.
    if (currentPage == 0) {
        // With a limit of 200, a sideways drag of 250 to the right on the first page is ignored
        // and the container stays where the last accepted move left it.
        if (!(moveDelta < thresholdPageLimit)) return;
    } else if (currentPage == pageCount - 1) {
        if (!(moveDelta > -thresholdPageLimit)) return;
    }
    // A snap still running would keep moving the container against the finger.
    pageContainer->stopActionByTag(kSnapActionTag);
    // Uses the whole travel from the page's resting place instead of adding up steps, so ignored
    // steps cause no drift.
    pageContainer->setPosition(GetPositionOfCurrentPageWithOffset(moveDelta));
    isMoving = true;
}

void SlidingMenuGrid::onTouchEnded(eng::Touch*, eng::Event*) {
    // The item's callback may lead anywhere; keep the grid alive until this returns.
    eng::RefPtr<SlidingMenuGrid> keep(this);
    eng::MenuItem* item = selectedItem;
    // The selection belongs to this touch only: a later release (a second finger)
    // must not activate it again.
    selectedItem = nullptr;
    if (isMoving) {
        isMoving = false;
        // A travel of 10 units or less, or any travel in a grid with one page, is not a swipe and
        // may still activate the item below.
        const bool swipe = pageCount >= 2 && std::fabs(moveDelta) > swipeDeadZone;
        if (swipe) {
            // Later pages lie to the right or below, so forward means a drag to the left, or
            // upward in a vertical grid. A travel of -60 on the first of 3 sideways pages leads to
            // the second; on the last page it changes nothing.
            const bool forward = isVertical ? moveDelta > 0.f : moveDelta <= 0.f;
            if (forward && currentPage < pageCount - 1)
                ++currentPage;
            else if (!forward && currentPage > 0)
                --currentPage;
        } else if (item && item->isEnabled()) {
            item->unselected();
            item->activate();
        }
        // Runs even when the page did not change, to bring a partly dragged container back to
        // rest.
        moveToCurrentPage(true);
        unselectEnabledItems();
    } else if (item && item->isEnabled()) {
        item->unselected();
        item->activate();
    }
    isTouching = 0;
}

void SlidingMenuGrid::onTouchCancelled(eng::Touch*, eng::Event*) {
    // The system took the touch away: nothing is activated, the selection goes, and the
    // next touch starts afresh with the pages back on the current page.
    if (selectedItem) selectedItem->unselected();
    selectedItem = nullptr;
    unselectEnabledItems();
    isTouching = 0;
    moveDelta = 0.f;
    stepDelta = 0.f;
    // currentPage is left alone, so an interrupted drag returns to the page it started from.
    if (isMoving) {
        isMoving = false;
        moveToCurrentPage(true);
    }
}
