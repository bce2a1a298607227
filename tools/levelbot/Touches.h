#pragma once
// The bot's fingers on the level's on-screen controls, in design units: one finger on
// the direction pad, one for the dig and drill buttons.
namespace eng {
class Host;
}

namespace levelbot {

enum class Pad { None, Right, Up, Left, Down };
enum class Button { DigLeft, DigRight, Drill };

const char* padName(Pad pad);

class Touches {
public:
    // Where the controls sit: the pad's centre and how far from it the finger is held,
    // and the button centres.
    static constexpr float kPadX = 100.f, kPadY = 110.f, kPadReach = 60.f;
    static constexpr float kDigLeftX = 645.f, kDigLeftY = 85.f;
    static constexpr float kDigRightX = 745.f, kDigRightY = 85.f;
    static constexpr float kDrillX = 745.f, kDrillY = 245.f;

    explicit Touches(eng::Host& host) : host_(host) {}

    // Holds the pad toward `pad` (puts the finger down, slides it, or lifts it for None).
    void pad(Pad pad);
    Pad heldPad() const { return held_; }
    // Slides the held finger a few degrees: the pad sends its direction again, which
    // starts a player that stopped (after a dig, or against something) while it was held.
    void repress();
    // A finger down on a button now; it is lifted by the next lift() (a frame later),
    // and the button acts when it is lifted.
    void press(Button button);
    bool pressing() const { return pressing_; }
    void lift();
    // Lifts every finger.
    void releaseAll();

private:
    void padPosition(Pad pad, float& x, float& y) const;
    eng::Host& host_;
    Pad held_ = Pad::None;
    int wiggle_ = 0;  // -1, 0, 1: a small turn of the finger around the pad's centre
    float padX_ = 0.f, padY_ = 0.f;
    bool pressing_ = false;
    float buttonX_ = 0.f, buttonY_ = 0.f;
};

}  // namespace levelbot
