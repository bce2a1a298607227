#pragma once
// The real game in this process with the null backends and exact 1/60 s frames, a
// fresh temporary settings folder and a fixed random seed: one level file played as a
// given level number, built on the first frame without a fade.
#include <memory>
#include <string>

namespace eng {
class Host;
}

namespace levelbot {

struct SilentPlatform;

class HeadlessGame {
public:
    HeadlessGame(const std::string& assetRoot, unsigned seed);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Writes the level text into the temporary folder and starts it as level `level`.
    // False, with error(), when the game does not start.
    bool start(const std::string& levelJson, int level);
    const std::string& error() const { return error_; }

    void step();
    long frames() const { return frames_; }
    eng::Host& host() { return *host_; }

private:
    std::string assetRoot_, tempDir_, error_;
    unsigned seed_;
    std::unique_ptr<SilentPlatform> platform_;
    std::unique_ptr<eng::Host> host_;
    long frames_ = 0;
};

}  // namespace levelbot
