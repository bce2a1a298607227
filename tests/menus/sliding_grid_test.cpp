// The paged grid: layout in both paging directions, page jumps, the footer dots, the
// marker, and touches (drags, swipes, taps, a second finger, cancelled touches) on the
// real level-selection screen and on small grids of plain items.
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "level/GameScene.h"
#include "MenuTestSupport.h"

namespace {

using menutest::kFadeFrames;
using menutest::levelOnScreen;
using menutest::playableLevel;
using menutest::sceneName;
using menutest::showsFrame;

// Checks the paged grid on two stages: small grids whose items record their index when activated,
// and the real level-selection screen. Touches go in through the harness in screen coordinates,
// mostly with a step after each, and the grid's inner state is read back through probe classes. A
// page is 800 wide and 480 high, so page n is shown with the page container at x = -800n, or at y
// = 480n when the paging is vertical. Current pages count from 0. Tests that wait for a snap step
// 20 frames, two more than its 18, before they check where the container rests.
constexpr int kSnapFrames = 20;            // the snap lasts 0.3 s
// Level buttons are 45 wide and stand 60 apart from (130, 360) rightwards and downwards. This
// point is midway between the columns at 130 and 190 and the rows at 240 and 180, so a drag from
// here begins on no item.
const eng::Vec2 kGap(160.f, 210.f);        // a point between level buttons

// ---- small grids of plain 40 x 40 items ------------------------------------------------

class SmallGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.startMenu()) << h.lastError();
        h.step();
    }
    // Builds the items, hands them to a new grid and makes that grid the only child of a new
    // running scene. A refused grid gives null before the scene is touched. The scene owns the
    // grid, so the pointer holds only until the next scene change.
    SlidingMenuGrid* show(int count, int cols, int rows, const eng::Vec2& origin, const eng::Vec2& spacing,
                          bool vertical) {
        std::vector<eng::MenuItem*> items;
        for (int i = 0; i < count; ++i) {
            auto* normal = eng::Sprite::create();
            // A sprite made without an image has no size of its own, and the item needs one to be
            // hit by a touch.
            normal->setContentSize(eng::Size(40.f, 40.f));
            // The index is captured by value because the callback runs long after the loop has
            // ended.
            items.push_back(eng::MenuItemSprite::create(normal, nullptr, nullptr,
                                                        [this, i](eng::Node*) { activated.push_back(i); }));
        }
        SlidingMenuGrid* grid = SlidingMenuGrid::menuWithArray(items, cols, rows, origin, spacing, vertical);
        if (!grid) return nullptr;
        auto* scene = eng::Scene::create();
        scene->addChild(grid);
        eng::Director::getInstance()->replaceScene(scene);
        h.step();
        return grid;
    }
    dtest::GameHarness h;
    std::vector<int> activated;
};

// Item i is on page i / (cols * rows) and fills its page from the top left. Its x is originX +
// column * spacingX and its y is 480 - originY - row * spacingY, so originY is measured down from
// the top edge. Later pages add 800 to x, or take 480 from y when paging is vertical.
struct LayoutCase {
    const char* name;
    bool vertical;
    int count, cols, rows;
    float originX, originY, spacingX, spacingY;
    int pages;
    std::vector<std::pair<int, eng::Vec2>> at;   // item index -> position in the pages
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one from SmallGridTest.
class GridLayoutTest : public SmallGridTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridLayoutTest, ItemsFillPagesRowByRow) {
    const LayoutCase& c = GetParam();
    SlidingMenuGrid* grid = show(c.count, c.cols, c.rows, eng::Vec2(c.originX, c.originY),
                                 eng::Vec2(c.spacingX, c.spacingY), c.vertical);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getPageCount(), c.pages);
    EXPECT_EQ(grid->IsVerticallyPaged(), c.vertical);
    const auto& items = SlidingMenuGridProbe::items(*grid);
    // Asserted, not expected, because the loop below indexes into the items. With no items the
    // grid still exists and reports 0 pages.
    ASSERT_EQ(items.size(), std::size_t(c.count));
    for (const auto& [index, pos] : c.at) {
        EXPECT_FLOAT_EQ(items[std::size_t(index)]->getPositionX(), pos.x) << "item " << index;
        EXPECT_FLOAT_EQ(items[std::size_t(index)]->getPositionY(), pos.y) << "item " << index;
    }
}

// Item 6 of seven in a 3 x 2 page is the first on page 1. It stands at (100 + 800, 480 - 80) =
// (900, 400) when paged horizontally and at (100, 400 - 480) = (100, -80) when paged vertically.
// The names become parts of test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GridLayoutTest,
    ::testing::Values(
        LayoutCase{"SevenHorizontal", false, 7, 3, 2, 100, 80, 50, 60, 2,
                   {{0, {100, 400}}, {2, {200, 400}}, {3, {100, 340}}, {5, {200, 340}}, {6, {900, 400}}}},
        LayoutCase{"SevenVertical", true, 7, 3, 2, 100, 80, 50, 60, 2,
                   {{0, {100, 400}}, {5, {200, 340}}, {6, {100, -80}}}},
        LayoutCase{"OneFullPage", false, 6, 3, 2, 100, 80, 50, 60, 1, {{5, {200, 340}}}},
        LayoutCase{"NoItems", false, 0, 3, 2, 100, 80, 50, 60, 0, {}},
        LayoutCase{"LevelsHorizontal", false, 100, 10, 5, 130, 120, 60, 60, 2,
                   {{0, {130, 360}}, {9, {670, 360}}, {10, {130, 300}}, {49, {670, 120}}, {50, {930, 360}},
                    {99, {1470, 120}}}},
        LayoutCase{"LevelsVertical", true, 100, 10, 5, 130, 120, 60, 60, 2,
                   {{49, {670, 120}}, {50, {130, -120}}, {99, {670, -360}}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(SmallGridTest, NoColumnsOrRowsBuildsNothing) {
    EXPECT_EQ(show(4, 0, 2, eng::Vec2(0, 0), eng::Vec2(10, 10), false), nullptr);
    EXPECT_EQ(show(4, 2, 0, eng::Vec2(0, 0), eng::Vec2(10, 10), false), nullptr);
}

// y grows upwards, so moving from 200 to 230 is a swipe up and the container follows by exactly
// 30. Page 1 lies 480 below page 0, which is why the container comes to rest at +480. The touch
// begins at x = 400, right of every item, so nothing can be activated.
TEST_F(SmallGridTest, VerticalSwipeUpTurnsToTheNextPage) {
    SlidingMenuGrid* grid = show(7, 3, 2, eng::Vec2(100, 80), eng::Vec2(50, 60), true);
    ASSERT_NE(grid, nullptr);
    h.down(0, 400.f, 200.f);
    h.step();
    h.move(0, 400.f, 230.f);
    h.step();
    EXPECT_FLOAT_EQ(grid->getPageContainer()->getPositionY(), 30.f);
    h.up(0, 400.f, 230.f);
    h.step(kSnapFrames);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(grid->getPageContainer()->getPositionY(), 480.f);
    EXPECT_FLOAT_EQ(grid->getPageContainer()->getPositionX(), 0.f);
    EXPECT_TRUE(activated.empty());
}

// The grid follows the first finger only: the second one, going down and up on item 1, neither
// moves the selection nor activates anything, and the first still activates item 0 when it is
// lifted.
TEST_F(SmallGridTest, SingleFingerTapActivatesOnceAndAnOtherFingerSelectsNothing) {
    SlidingMenuGrid* grid = show(7, 3, 2, eng::Vec2(100, 80), eng::Vec2(50, 60), false);
    ASSERT_NE(grid, nullptr);
    const auto& items = SlidingMenuGridProbe::items(*grid);
    h.down(0, 100.f, 400.f);   // item 0
    h.step();
    EXPECT_EQ(SlidingMenuGridProbe::selected(*grid), items[0]);
    EXPECT_TRUE(items[0]->isSelected());
    h.down(1, 150.f, 400.f);   // item 1, while the first finger is down
    h.step();
    EXPECT_EQ(SlidingMenuGridProbe::selected(*grid), items[0]);
    EXPECT_FALSE(items[1]->isSelected());
    h.up(1, 150.f, 400.f);
    h.step();
    h.up(0, 100.f, 400.f);
    h.step();
    EXPECT_EQ(activated, std::vector<int>{0});
    EXPECT_FALSE(SlidingMenuGridProbe::touching(*grid));
    // Both fingers gone: a new tap works as usual.
    h.tap(200.f, 340.f);       // item 5
    h.step();
    EXPECT_EQ(activated, (std::vector<int>{0, 5}));
}

// ---- the level-selection screen --------------------------------------------------------

class LevelGridTest : public ::testing::Test {
protected:
    // Passing -1 leaves that key out of the store, as on a first run. The presets must come before
    // startMenu. EXPECT is used because ASSERT returns without a value and so cannot stand in a
    // function that returns one; callers check the result for null instead.
    SlidingMenuGrid* start(int high, int current) {
        if (high != -1) h.presetStore(savekeys::kGameHighLevel, high);
        if (current != -1) h.presetStore(savekeys::kGameCurrentLevel, current);
        EXPECT_TRUE(h.startMenu()) << h.lastError();
        h.step();
        screen = menutest::showLevelSelection(h);
        return screen ? TableMenuSceneProbe::grid(*screen) : nullptr;
    }
    // Takes level numbers from 1, while the buttons are indexed from 0. Call it only after start()
    // has given a grid, since it dereferences screen.
    eng::MenuItemSprite* level(int n) const {
        return dynamic_cast<eng::MenuItemSprite*>(TableMenuSceneProbe::buttons(*screen)[std::size_t(n - 1)]);
    }
    float containerX(SlidingMenuGrid* grid) const { return grid->getPageContainer()->getPositionX(); }
    // The active dot differs in both its frame and its scale, which is 0.15 above the footer's.
    // The ASSERT leaves only this helper, so the calling test goes on after a wrong dot count.
    void expectActiveDot(SlidingMenuGrid* grid, int page) const {
        const auto& dots = SlidingMenuGridProbe::dots(*grid);
        ASSERT_EQ(dots.size(), 2u);
        const float scale = SlidingMenuGridProbe::footerScale(*grid);
        for (int i = 0; i < 2; ++i) {
            const bool active = i == page;
            EXPECT_TRUE(showsFrame(dots[std::size_t(i)], active ? "item_on.png" : "item_off.png")) << "dot " << i;
            EXPECT_FLOAT_EQ(dots[std::size_t(i)]->getScale(), active ? scale + 0.15f : scale) << "dot " << i;
        }
    }
    dtest::GameHarness h;
    // Set by start() and not owned here; it must not be followed once another scene has replaced
    // the level selection.
    TableMenuScene* screen = nullptr;
};

// The moves are offsets from where the finger went down, not steps from one another: {50, 150}
// ends 150 to the right, not 200. With 50 levels to a page, current level 1 opens page 0 and level
// 60 opens page 1.
struct DragCase {
    const char* name;
    int current;                  // chooses the page shown first
    std::vector<float> moves;     // x offsets from the start point, one per frame
    float offsetAfterMoves;       // the container's offset from the page's place
    bool dragging;
    int pageAfter;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class LevelDragTest : public LevelGridTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LevelDragTest, DragFollowsTheFingerWithinTheLimitsAndSnaps) {
    const DragCase& c = GetParam();
    SlidingMenuGrid* grid = start(100, c.current);
    ASSERT_NE(grid, nullptr);
    const int pageBefore = grid->getCurrentPage();
    // Where the container rests for the page shown first: 0 for page 0 and -800 for page 1. A drag
    // of -199 on the last page must therefore leave it at -999.
    const float home = -800.f * float(pageBefore);
    h.down(0, kGap.x, kGap.y);
    h.step();
    for (float dx : c.moves) {
        h.move(0, kGap.x + dx, kGap.y);
        h.step();
    }
    EXPECT_FLOAT_EQ(containerX(grid), home + c.offsetAfterMoves);
    EXPECT_EQ(SlidingMenuGridProbe::moving(*grid), c.dragging);
    const float last = c.moves.empty() ? 0.f : c.moves.back();
    h.up(0, kGap.x + last, kGap.y);
    h.step();
    // The new page is already decided one frame after the finger is lifted; the container needs
    // the snap frames below to arrive there.
    EXPECT_EQ(grid->getCurrentPage(), c.pageAfter);
    h.step(kSnapFrames);
    EXPECT_FLOAT_EQ(containerX(grid), -800.f * float(c.pageAfter));
    EXPECT_FALSE(SlidingMenuGridProbe::moving(*grid));
    EXPECT_FALSE(SlidingMenuGridProbe::touching(*grid));
    expectActiveDot(grid, c.pageAfter);
    EXPECT_EQ(sceneName(h), "levels");
}

// On an outer edge a move that would take the container 200 or more past its place is refused and
// the last accepted one stays: 50, 150, 250, 300 leaves 150, and coming back to 100 is accepted
// again. Moves towards an existing page have no such limit. On release, more than 10 units turn
// the page, so -11 turns and -10 snaps back. A move under 2 units from the last accepted place is
// ignored: 1 and 1.5 do nothing, then -2.5 counts in full from 0.
INSTANTIATE_TEST_SUITE_P(
    Drags, LevelDragTest,
    ::testing::Values(DragCase{"FirstPageRightStopsShortOf200", 1, {50, 150, 250, 300}, 150, true, 0},
                      DragCase{"FirstPageRightUnderTheLimit", 1, {100, 199}, 199, true, 0},
                      DragCase{"FirstPageRightBackUnderTheLimit", 1, {150, 250, 100}, 100, true, 0},
                      DragCase{"FirstPageRightFirstStepPastTheLimit", 1, {250}, 0, false, 0},
                      DragCase{"LeftPastTheDeadZoneTurns", 1, {-11}, -11, true, 1},
                      DragCase{"LeftWithinTheDeadZoneSnapsBack", 1, {-10}, -10, true, 0},
                      DragCase{"LongLeftFollowsTheFinger", 1, {-200, -400, -600}, -600, true, 1},
                      DragCase{"LastPageLeftStopsShortOf200", 60, {-100, -199, -250}, -199, true, 1},
                      DragCase{"LastPageRightTurnsBack", 60, {30}, 30, true, 0},
                      DragCase{"LastPageLongRightFollowsTheFinger", 60, {300, 500}, 500, true, 0},
                      DragCase{"StepsUnderTwoUnitsAreIgnored", 1, {1, 1.5f}, 0, false, 0},
                      DragCase{"StepsAddUpFromTheLastAcceptedPlace", 1, {1, 1.5f, -2.5f}, -2.5f, true, 0},
                      DragCase{"NoMove", 1, {}, 0, false, 0}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// The level is locked when it is above high, and the touch ends at its button's centre plus (dx,
// dy).
struct TapCase {
    const char* name;
    int high;
    int level;        // where the finger goes down (on the first page)
    float dx, dy;     // where it goes before it is lifted
    bool starts;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class LevelTapTest : public LevelGridTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LevelTapTest, ShortTouchActivatesTheItemItBeganOn) {
    const TapCase& c = GetParam();
    SlidingMenuGrid* grid = start(c.high, 1);
    ASSERT_NE(grid, nullptr);
    playableLevel(c.level);
    const eng::Vec2 at = levelOnScreen(c.level);
    const bool unlocked = c.level <= c.high;
    h.down(0, at.x, at.y);
    h.step();
    // An unlocked item shows its selected look while held; a locked one shows nothing new.
    EXPECT_EQ(level(c.level)->isSelected(), unlocked);
    EXPECT_EQ(level(c.level)->getSelectedImage()->isVisible(), unlocked);
    EXPECT_EQ(level(c.level)->getDisabledImage()->isVisible(), !unlocked);
    // A case without an offset sends no move event at all, so a plain tap is just down and up.
    if (c.dx != 0.f || c.dy != 0.f) {
        h.move(0, at.x + c.dx, at.y + c.dy);
        h.step();
    }
    h.up(0, at.x + c.dx, at.y + c.dy);
    h.step(kFadeFrames);
    // Read before branching, because once a level has started the selection screen has been
    // replaced and level() must no longer be used. Only the other branch goes back to the buttons.
    const auto shown = menutest::levelShown(h);
    if (c.starts) {
        ASSERT_EQ(shown.scene, "level");
        EXPECT_EQ(shown.level, c.level);
    } else {
        EXPECT_EQ(shown.scene, "levels");
        EXPECT_FALSE(level(c.level)->isSelected());
        EXPECT_FALSE(level(c.level)->getSelectedImage()->isVisible());
    }
}

// The dead zone of 10 includes its edge: -10 still starts the level, while 12 either way is a drag
// and starts nothing, even to the right, where there is no page to turn to. Vertical travel is no
// drag on this horizontally paged grid, so what matters is whether the finger is still on the
// item: 20 up from the centre is, 35 up is not.
INSTANTIATE_TEST_SUITE_P(Taps, LevelTapTest,
                         ::testing::Values(TapCase{"Tap", 1, 1, 0, 0, true},
                                           TapCase{"ShortDragRight", 1, 1, 6, 0, true},
                                           TapCase{"ShortDragLeft", 3, 3, -9, 0, true},
                                           TapCase{"DeadZoneEdge", 1, 1, -10, 0, true},
                                           TapCase{"DragPastTheDeadZoneRight", 1, 1, 12, 0, false},
                                           TapCase{"DragPastTheDeadZoneLeft", 1, 1, -12, 0, false},
                                           TapCase{"LockedTap", 1, 2, 0, 0, false},
                                           TapCase{"LockedShortDrag", 1, 2, 6, 0, false},
                                           TapCase{"FingerLeftEveryItem", 1, 1, 0, 35, false},
                                           TapCase{"FingerStayedOnTheItem", 1, 1, 0, 20, true}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// gotoPage counts pages from 1 while getCurrentPage counts from 0, so 2 shows page 1 and both 0
// and 1 show page 0. Values outside are clamped: -3 gives the first page and 5 the last. The cases
// share one grid, so each starts from the page the one before left.
TEST_F(LevelGridTest, GotoPageClampsToThePages) {
    struct Case {
        int page;
        bool animated;
        int shown;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, false, 1}, {5, false, 1}, {-3, false, 0},
                          {2, true, 1},  {0, true, 0},  {5, true, 1},  {1, true, 0}};
    SlidingMenuGrid* grid = start(100, 1);
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("gotoPage " + std::to_string(c.page) + (c.animated ? " animated" : ""));
        grid->gotoPage(c.page, c.animated);
        EXPECT_EQ(grid->getCurrentPage(), c.shown);
        // The target position is right at once, even for an animated jump. Only the container
        // itself lags, which is why the snap frames are stepped before it is compared.
        EXPECT_EQ(grid->GetPositionOfCurrentPage(), eng::Vec2(-800.f * float(c.shown), 0.f));
        if (c.animated) h.step(kSnapFrames);
        EXPECT_FLOAT_EQ(containerX(grid), -800.f * float(c.shown));
        expectActiveDot(grid, c.shown);
    }
}

TEST_F(LevelGridTest, FooterDotsStandCentredUnderThePages) {
    SlidingMenuGrid* grid = start(-1, -1);
    ASSERT_NE(grid, nullptr);
    const auto& dots = SlidingMenuGridProbe::dots(*grid);
    ASSERT_EQ(dots.size(), 2u);
    const float expectX[2] = {387.5f, 402.5f};
    for (int i = 0; i < 2; ++i) {
        // A dot's position is relative to its parent, so it is the parent that converts it to the
        // screen.
        const eng::Vec2 centre = dots[std::size_t(i)]->getParent()->convertToWorldSpace(dots[std::size_t(i)]->getPosition());
        EXPECT_FLOAT_EQ(centre.x, expectX[i]);
        EXPECT_FLOAT_EQ(centre.y, 60.f);
    }
    // The footer does not page with the grid.
    EXPECT_EQ(SlidingMenuGridProbe::footer(*grid)->getParent(), grid);
    // Dot 1 is the inactive one here, as an empty store opens page 0. The active dot would come
    // out wider because of its extra scale.
    const float inactiveWidth = dots[1]->getContentSize().width * dots[1]->getScale();
    EXPECT_FLOAT_EQ(inactiveWidth, 10.f);
    expectActiveDot(grid, 0);
}

// Level 57 is the seventh item of page 1, so the grid opens on that page and the marker is on the
// screen from the start.
TEST_F(LevelGridTest, MarkerPagesWithItsLevelAndCyclesSixFrames) {
    SlidingMenuGrid* grid = start(100, 57);
    ASSERT_NE(grid, nullptr);
    eng::Sprite* marker = SlidingMenuGridProbe::marker(*grid);
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->getContentSize().width * marker->getScale(), 20.f);
    EXPECT_EQ(marker->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    EXPECT_EQ(marker->getLocalZOrder(), 2);
    const eng::Vec2 shownAt = grid->getPageContainer()->convertToWorldSpace(marker->getPosition());
    const eng::Vec2 button57 = levelOnScreen(57);
    EXPECT_FLOAT_EQ(shownAt.x, button57.x);
    // 22.5 is half of the 45 unit button. With its anchor at the bottom centre, the marker stands
    // on the button's top edge.
    EXPECT_FLOAT_EQ(shownAt.y, button57.y + 22.5f);
    // This is the first page, counted from 1. The container moves from -800 to 0 and carries the
    // marker 800 to the right, off the screen.
    grid->gotoPage(1, false);
    EXPECT_FLOAT_EQ(grid->getPageContainer()->convertToWorldSpace(marker->getPosition()).x, button57.x + 800.f);

    std::set<eng::SpriteFrame*> seen;
    for (int i = 0; i < 45; ++i) {   // 0.75 s: each of the six frames at least once
        seen.insert(marker->getSpriteFrame());
        h.step();
    }
    // The frame cache hands out one object per name, so comparing pointers is enough. Equal sets
    // also rule out any frame beyond these six.
    std::set<eng::SpriteFrame*> expected;
    for (int i = 1; i <= 6; ++i)
        expected.insert(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("currentLevelIndicator" +
                                                                                  std::to_string(i) + ".png"));
    EXPECT_EQ(seen, expected);
}

// Level 51 has index 50, the first slot of page 1. Both positions are relative to the page
// container, so the result does not depend on which page is shown.
TEST_F(LevelGridTest, ItemFiftyOneStandsWhereItemOneDoesOnItsPage) {
    SlidingMenuGrid* grid = start(100, 1);
    ASSERT_NE(grid, nullptr);
    const eng::Vec2 one = level(1)->getPosition();
    const eng::Vec2 fiftyOne = level(51)->getPosition();
    EXPECT_FLOAT_EQ(fiftyOne.x, one.x + 800.f);
    EXPECT_FLOAT_EQ(fiftyOne.y, one.y);
    EXPECT_FLOAT_EQ(level(1)->getContentSize().width * level(1)->getScale(), 45.f);
}

// A cancelled touch forgets the selection and the drag: the pages go back to the
// current page and the next touch starts afresh.
TEST_F(LevelGridTest, CancelledTouchResetsAndTheNextTapWorks) {
    // The offsets cover an untouched tap, a move inside the dead zone, a left drag that would turn
    // the page if the finger were lifted, and a right drag against the first page's edge. Each
    // gets its own harness, because every round ends by starting a level.
    for (float dx : {0.f, 6.f, -30.f, 120.f}) {
        SCOPED_TRACE("dragged " + std::to_string(dx));
        dtest::GameHarness fresh;
        fresh.presetStore(savekeys::kGameHighLevel, 1);
        ASSERT_TRUE(fresh.startMenu());
        fresh.step();
        TableMenuScene* levels = menutest::showLevelSelection(fresh);
        ASSERT_NE(levels, nullptr);
        SlidingMenuGrid* grid = TableMenuSceneProbe::grid(*levels);
        auto* one = dynamic_cast<eng::MenuItemSprite*>(TableMenuSceneProbe::buttons(*levels)[0]);
        const eng::Vec2 at = levelOnScreen(1);
        fresh.down(0, at.x, at.y);
        fresh.step();
        if (dx != 0.f) {
            fresh.move(0, at.x + dx, at.y);
            fresh.step();
        }
        // Sent straight to the dispatcher and handled within the call, so the checks below need no
        // step.
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(eng::TouchPhase::Cancelled, 0,
                                                                          eng::Vec2(at.x + dx, at.y));
        EXPECT_FALSE(SlidingMenuGridProbe::touching(*grid));
        EXPECT_FALSE(SlidingMenuGridProbe::moving(*grid));
        EXPECT_EQ(SlidingMenuGridProbe::selected(*grid), nullptr);
        EXPECT_FALSE(one->isSelected());
        EXPECT_TRUE(one->getNormalImage()->isVisible());
        fresh.step(kSnapFrames);
        // After the drag of -30 this shows that a cancelled touch does not turn the page, as
        // lifting the finger there would.
        EXPECT_FLOAT_EQ(grid->getPageContainer()->getPositionX(), 0.f);
        EXPECT_EQ(menutest::sceneName(fresh), "levels");

        // A different finger number shows that the grid is no longer bound to finger 0, which
        // never sent an up.
        fresh.down(1, at.x, at.y);
        fresh.step();
        fresh.up(1, at.x, at.y);
        fresh.step(kFadeFrames);
        const auto shown = menutest::levelShown(fresh);
        ASSERT_EQ(shown.scene, "level");
        EXPECT_EQ(shown.level, 1);
    }
}

}  // namespace
