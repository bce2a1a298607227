// Tests run outside the frame loop, so nothing drains the autorelease pool at the end of
// a frame for them: drain it after every test, as the end of a frame would. The label
// text cache is process-wide; empty it too so each test ends holding nothing.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/text/Label.h"

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        eng::AutoreleasePool::current().drain();
        eng::Label::purgeCaches();
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();

}  // namespace
