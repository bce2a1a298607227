#pragma once
// A fresh engine per test: a running empty scene, frames of exactly 1/60 s, and a full
// teardown afterwards (Director::destroyInstance), so tests never share state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"

namespace etest {

constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        eng::AutoreleasePool::current().drain();
    }
    void TearDown() override {
        eng::Director::destroyInstance();
        eng::AutoreleasePool::current().drain();
    }
    // Runs n whole frames through the director.
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(kFrame);
    }
    eng::Director* director() { return eng::Director::getInstance(); }

    eng::Scene* scene = nullptr;
};

// A node that reports its lifecycle into a shared log and its destruction into a flag.
class ProbeNode : public eng::Node {
public:
    static ProbeNode* create(std::vector<std::string>* log, const std::string& name, bool* destroyed = nullptr) {
        auto* n = new ProbeNode();
        n->init();
        n->log_ = log;
        n->setName(name);
        n->destroyed_ = destroyed;
        n->autorelease();
        return n;
    }
    ~ProbeNode() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onEnter() override {
        if (log_) log_->push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onExit() override {
        if (log_) log_->push_back(getName() + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        if (log_) log_->push_back(getName() + ".cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    bool* destroyed_ = nullptr;
};

}  // namespace etest
