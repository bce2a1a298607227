#pragma once
// The level's pools of coffins and break effects: made once per level (5 effects and 2
// coffins up front), grown only when every one is in use, never shrunk while the level
// runs. Each pooled object lives on the level's board node; the lists do not own them.
// The level scene retains the singleton and releases it when it goes, so every level
// builds fresh pools.
#include <vector>

#include "engine/core/Node.h"

class EnvironmentExplosion;
class CoffinTrunk;

class GameUtility : public eng::Node {
public:
    static constexpr int kInitialExplosions = 5;
    static constexpr int kInitialCoffins = 2;

    static GameUtility* instance;
    // The singleton; created (and its pools filled on the level's board) on first use.
    static GameUtility* getInstance();
    ~GameUtility() override;

    // A hidden break effect, or a new one when all are playing.
    EnvironmentExplosion* getEnvExplosion();
    // A hidden coffin holding no enemy, or a new one when there is none.
    CoffinTrunk* getCoffinTrunk();

    const std::vector<EnvironmentExplosion*>& getExplosions() const { return explosions; }
    const std::vector<CoffinTrunk*>& getCoffins() const { return coffins; }

protected:
    GameUtility() = default;
    bool initUtility();

private:
    EnvironmentExplosion* addExplosion();
    CoffinTrunk* addCoffin();

    std::vector<EnvironmentExplosion*> explosions;
    std::vector<CoffinTrunk*> coffins;
};
