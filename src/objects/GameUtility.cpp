/*
 * Hands out hidden break effects and coffins, searching each list from the front and adding a new
 * sprite when none is free; a sprite returns to its pool by its own state, not by a call.
 */
#include "objects/GameUtility.h"

#include "level/GameScene.h"
#include "objects/CoffinTrunk.h"
#include "objects/EnvironmentExplosion.h"

GameUtility* GameUtility::instance = nullptr;

GameUtility* GameUtility::getInstance() {
    if (instance) return instance;
    auto* utility = new GameUtility();
    utility->initUtility();
    utility->autorelease();
    // Set only after the pools are filled, so nothing that initUtility reaches may call
    // getInstance: it would start a second set.
    instance = utility;
    return instance;
}

GameUtility::~GameUtility() {
    if (instance == this) instance = nullptr;
}

bool GameUtility::initUtility() {
    eng::Node::init();
    explosions.reserve(kInitialExplosions * 2);
    coffins.reserve(kInitialCoffins * 4);
    for (int i = 0; i < kInitialExplosions; ++i) addExplosion();
    for (int i = 0; i < kInitialCoffins; ++i) addCoffin();
    return true;
}

EnvironmentExplosion* GameUtility::addExplosion() {
    EnvironmentExplosion* fx = EnvironmentExplosion::create();
    fx->setVisible(false);
    GameScene::getInstance()->addElement(fx);
    explosions.push_back(fx);
    return fx;
}

CoffinTrunk* GameUtility::addCoffin() {
    CoffinTrunk* coffin = CoffinTrunk::create();
    coffin->setVisible(false);
    GameScene::getInstance()->addElement(coffin);
    coffins.push_back(coffin);
    return coffin;
}

EnvironmentExplosion* GameUtility::getEnvExplosion() {
    // Being handed out does not mark an effect as taken; until it is shown, a second call returns
    // the same one.
    for (EnvironmentExplosion* fx : explosions)
        if (!fx->isVisible()) return fx;
    return addExplosion();
}

CoffinTrunk* GameUtility::getCoffinTrunk() {
    for (CoffinTrunk* coffin : coffins)
        if (coffin->getEneOrderInArr() == -1 && !coffin->isVisible()) return coffin;
    return addCoffin();
}
