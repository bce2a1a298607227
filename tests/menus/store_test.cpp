// The store over level selection: what a fresh or a saved store shows, selecting an item,
// and the purchase table (enough coins, too few, the maximum tested first, counts saved
// above the maximum), with the saved keys checked on disk.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SaveKeys.h"
#include "menus/PopupTestSupport.h"
#include "menus/TableMenuScene.h"

namespace {

using namespace popuptest;

// Coins and item counts saved before launch. Braced values follow the field order, so {25, 19, 0}
// means 25 coins, 19 coffins and no drills.
struct Stock {
    int gold, coffins, drills;
};

// A game whose store holds `stock`, with the store open over level selection.
PopupGame* openStore(dtest::GameHarness& h, const Stock& stock) {
    // The counts are saved before startMenu, so the game already has them when it starts and the
    // store reads them as it would a returning player's.
    h.presetStore(savekeys::kGoldQuantity, stock.gold);
    h.presetStore(savekeys::kCoffinQuantity, stock.coffins);
    h.presetStore(savekeys::kDrillQuantity, stock.drills);
    // A failed start, a missing popup or a popup of another type all come back as nullptr, so
    // callers assert on the result before using it.
    if (!h.startMenu()) return nullptr;
    eng::Director::getInstance()->replaceScene(TableMenuScene::scene());
    // The new scene needs a frame to come up before its store button can take the tap.
    h.step();
    tapAt(h, eng::Vec2(667.f, 440.f));   // level selection's store button
    PopupGame* store = onlyPopup();
    return store && store->getType() == typePopupGame::GameStore ? store : nullptr;
}

// Reads the settings file afresh instead of asking the running game, so a purchase that changed
// only memory would be noticed. The map is a copy: a later purchase needs another call.
std::map<std::string, int32_t> savedOnDisk(const dtest::GameHarness& h) {
    std::ifstream in(h.storeDir() + "/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, int32_t> values;
    eng::Settings::parse(text.str(), values);
    return values;
}

// Lets the open notice grow in, closes it with its close button and lets it shrink away.
void closeNotice(dtest::GameHarness& h) {
    // ASSERT_ macros return from the enclosing function, which must be void. A failure here leaves
    // this helper only, and the calling test goes on with the failure recorded.
    GameNotification* notice = onlyNotice();
    ASSERT_NE(notice, nullptr);
    h.step(kGrowFrames + kSettle);
    // The button's screen position is worked out after the growth, since it depends on the panel's
    // scale at that moment.
    tapAt(h, onScreen(GameNotificationProbe::close(*notice)));
    h.step(kHideFrames + kSettle);
    ASSERT_TRUE(notices().empty());
}

// Compared whole with the label's string, so the line breaks count as much as the words.
const char* kCoffinText = "Use Coffin to\ntrap enemy,\nmax is 20 units";
const char* kDrillText = "Use Drill\nto destroy stone,\nmax is 20 units";

TEST(Store, AFreshStoreShowsNoCoinsNoItemsAndTheCoffin) {
    dtest::GameHarness h;
    PopupGame* store = openStore(h, {0, 0, 0});
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(PopupGameProbe::gold(*store)->getString(), "00000");
    EXPECT_EQ(PopupGameProbe::gold(*store)->getFontSize(), 25.f);
    EXPECT_EQ(PopupGameProbe::coffinCount(*store)->getString(), "0");
    EXPECT_EQ(PopupGameProbe::drillCount(*store)->getString(), "0");
    EXPECT_EQ(PopupGameProbe::itemInfo(*store)->getString(), kCoffinText);
    EXPECT_EQ(PopupGameProbe::selected(*store), PowerUpType::Coffin);
    EXPECT_EQ(PopupGameProbe::marker(*store)->getPosition(), eng::Vec2(-340.f, 110.f));
    // Shown at full size at once; it has no replay or exit, so finishedShow stays false.
    EXPECT_FLOAT_EQ(PopupGameProbe::container(*store)->getScale(), 1.f);
    // Waiting out the frames a menu popup takes to appear makes the check below mean that the flag
    // stays false, not merely that it is still early.
    h.step(kMenuShownFrames + kSettle);
    EXPECT_FALSE(store->isFinishedShow());
}

TEST(Store, CoinCounterIsZeroPaddedAndSmallerFromOneHundredThousand) {
    struct Case {
        int gold;
        const char* text;
        float size;
    };
    // 99999 is the last value at size 25 and 100000 the first at 20. Five digits is a minimum
    // width: 7 becomes 00007, while 123456 keeps all six.
    const Case cases[] = {{0, "00000", 25.f},       {7, "00007", 25.f},       {99999, "99999", 25.f},
                          {100000, "100000", 20.f}, {123456, "123456", 20.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // Each case gets its own harness, since the counts must be saved before the game starts.
        dtest::GameHarness h;
        PopupGame* store = openStore(h, {c.gold, 0, 0});
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(PopupGameProbe::gold(*store)->getString(), c.text);
        EXPECT_EQ(PopupGameProbe::gold(*store)->getFontSize(), c.size);
    }
}

TEST(Store, SummaryShowsSavedCountsCappedAtTheMaximum) {
    struct Case {
        int coffins, drills;
        const char *coffinText, *drillText;
    };
    // 20 is shown as it is, while 21 and 250 both come out as 20. Unequal counts such as 3 and 17
    // would reveal two swapped labels.
    const Case cases[] = {{3, 17, "3", "17"}, {20, 0, "20", "0"}, {21, 250, "20", "20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coffins) + " " + std::to_string(c.drills));
        dtest::GameHarness h;
        PopupGame* store = openStore(h, {0, c.coffins, c.drills});
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(PopupGameProbe::coffinCount(*store)->getString(), c.coffinText);
        EXPECT_EQ(PopupGameProbe::drillCount(*store)->getString(), c.drillText);
    }
}

TEST(Store, SelectingAnItemMovesTheHighlightAndShowsItsText) {
    dtest::GameHarness h;
    PopupGame* store = openStore(h, {0, 0, 0});
    ASSERT_NE(store, nullptr);
    struct Step {
        const char* button;
        PowerUpType selected;
        eng::Vec2 marker;
        const char* text;
    };
    // The repeated Drill step checks that pressing the selected item again changes nothing. The
    // last step goes back, so the highlight moves 90 units right and then left again.
    const Step steps[] = {{"Drill", PowerUpType::Drill, {-250.f, 110.f}, kDrillText},
                          {"Drill", PowerUpType::Drill, {-250.f, 110.f}, kDrillText},
                          {"Coffin", PowerUpType::Coffin, {-340.f, 110.f}, kCoffinText}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        ASSERT_TRUE(press(h, store, s.button));
        EXPECT_EQ(PopupGameProbe::selected(*store), s.selected);
        EXPECT_EQ(PopupGameProbe::marker(*store)->getPosition(), s.marker);
        EXPECT_EQ(PopupGameProbe::itemInfo(*store)->getString(), s.text);
    }
}

// One purchase attempt and what it must leave behind.
struct Purchase {
    // These are the raw saved counts, which may lie above the maximum: a refused purchase leaves a
    // saved 25 at 25.
    int gold, coffins, drills;           // saved after the attempt
    // The counter starts zero-padded, but a successful purchase rewrites it without padding. So 25
    // coins less 20 reads "5", while a refusal at 19 leaves "00019".
    const char* goldText;                // the coin counter
    // Capped for display, so it can differ from the saved count: 25 saved coffins read "20".
    const char* countText;               // the bought item's summary count
    int notice;                          // the refusal shown, -1 for none
};

TEST(Store, PurchaseTable) {
    struct Case {
        const char* name;
        Stock stock;
        const char* item;                // "Coffin" or "Drill"
        std::vector<Purchase> attempts;
    };
    // The notices are dumped as plain ints, so the enum values are converted once here for the
    // table.
    const int kNotEnough = int(typeNotification::NotEnoughCoins);
    const int kOverMax = int(typeNotification::OverMaxQuantity);
    // Attempts in a row share one store, each starting from what the last one left. In the first
    // row 25 - 20 = 5 coins and 19 + 1 = 20 coffins. The second attempt then lacks the coins too,
    // but the maximum is reported because it is tested first.
    const Case cases[] = {
        {"25 coins, 19 coffins: one buy, then the maximum",
         {25, 19, 0},
         "Coffin",
         {{5, 20, 0, "5", "20", -1}, {5, 20, 0, "5", "20", kOverMax}}},
        {"19 coins", {19, 0, 0}, "Coffin", {{19, 0, 0, "00019", "0", kNotEnough}}},
        {"exactly the price", {20, 0, 0}, "Coffin", {{0, 1, 0, "0", "1", -1}, {0, 1, 0, "0", "1", kNotEnough}}},
        {"a coffin count saved above the maximum", {100, 25, 0}, "Coffin", {{100, 25, 0, "00100", "20", kOverMax}}},
        {"the maximum is tested before the coins", {0, 0, 20}, "Drill", {{0, 0, 20, "00000", "20", kOverMax}}},
        {"a drill leaves the coffins alone", {45, 5, 3}, "Drill", {{25, 5, 4, "25", "4", -1}, {5, 5, 5, "5", "5", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dtest::GameHarness h;
        PopupGame* store = openStore(h, c.stock);
        ASSERT_NE(store, nullptr);
        // The store opens with the coffin selected, so only drill rows need a selection. Wrapping
        // in std::string compares the characters, not the pointers.
        const bool drill = std::string(c.item) == "Drill";
        if (drill) {
            ASSERT_TRUE(press(h, store, "Drill"));
        }
        for (size_t i = 0; i < c.attempts.size(); ++i) {
            SCOPED_TRACE("attempt " + std::to_string(i + 1));
            const Purchase& p = c.attempts[i];
            ASSERT_TRUE(press(h, store, "Buy"));
            // Read again after each attempt, refused ones included. Indexing the map adds a 0 for
            // a missing key, so an expected 0 also accepts a count that is not in the file.
            auto saved = savedOnDisk(h);
            EXPECT_EQ(saved[savekeys::kGoldQuantity], p.gold);
            EXPECT_EQ(saved[savekeys::kCoffinQuantity], p.coffins);
            EXPECT_EQ(saved[savekeys::kDrillQuantity], p.drills);
            EXPECT_EQ(PopupGameProbe::gold(*store)->getString(), p.goldText);
            eng::Label* count = drill ? PopupGameProbe::drillCount(*store) : PopupGameProbe::coffinCount(*store);
            EXPECT_EQ(count->getString(), p.countText);
            // Comparing whole lists also catches a second notice, or one shown after a successful
            // purchase.
            EXPECT_EQ(dumpList(h, "notices"), p.notice < 0 ? std::vector<int>{} : std::vector<int>{p.notice});
            // An open notice makes the store's buttons inert, so it must be gone before another
            // Buy could count.
            if (p.notice >= 0) closeNotice(h);
        }
    }
}

TEST(Store, RefusalsStandCentredOnTheScreenAndTheStoreWorksAgainAfterClosing) {
    struct Case {
        Stock stock;
        typeNotification kind;
        const char* text;
        bool childOfPanel;   // else a direct child of the popup
    };
    // 19 coins is one short of the price. The second case has no coins either, yet gets the
    // maximum notice because that test comes first.
    const Case cases[] = {{{19, 0, 0}, typeNotification::NotEnoughCoins, "Coins are not enough", true},
                          {{0, 20, 0}, typeNotification::OverMaxQuantity, "Over max quantity", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dtest::GameHarness h;
        PopupGame* store = openStore(h, c.stock);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(press(h, store, "Buy"));
        GameNotification* notice = onlyNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getType(), c.kind);
        EXPECT_EQ(notice->getTag(), 7000);
        EXPECT_EQ(notice->getParent(), c.childOfPanel ? PopupGameProbe::container(*store) : store);
        // The two refusals hang from different parents, so both must cancel their parent's offset
        // to put their origin at the screen's corner and their panel at (400, 240).
        EXPECT_EQ(notice->convertToWorldSpace(eng::Vec2::ZERO), eng::Vec2(0.f, 0.f));
        eng::Node* panel = GameNotificationProbe::container(*notice);
        EXPECT_EQ(panel->convertToWorldSpace(eng::Vec2::ZERO), eng::Vec2(400.f, 240.f));
        std::vector<eng::Label*> labels;
        collect(panel, labels);
        // Guards front() below, which must not be called on an empty vector.
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front()->getString(), c.text);

        // While it is open the store's buttons are inert.
        ASSERT_TRUE(press(h, store, "Drill"));
        // A true result from press does not mean that the button acted: here the press succeeds
        // and the selection stays on the coffin.
        EXPECT_EQ(PopupGameProbe::selected(*store), PowerUpType::Coffin);
        closeNotice(h);
        // The same press now takes effect, which shows that closing the notice gave the buttons
        // back.
        ASSERT_TRUE(press(h, store, "Drill"));
        EXPECT_EQ(PopupGameProbe::selected(*store), PowerUpType::Drill);
    }
}

TEST(Store, BackClosesItAndTheLevelsComeBack) {
    dtest::GameHarness h;
    PopupGame* store = openStore(h, {0, 0, 0});
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(press(h, store, "Back"));
    h.step(kHideFrames + kSettle);
    EXPECT_TRUE(popups().empty());
    // No level exists yet, so the one found at the end must come from the tap below.
    EXPECT_EQ(GameScene::instance, nullptr);
    // A tap on level 1 now reaches the grid and starts the level.
    tapAt(h, eng::Vec2(130.f, 360.f));
    h.step(40);
    EXPECT_EQ(sceneName(h), "level");
}

}  // namespace
