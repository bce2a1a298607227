#pragma once
// Every picture the game shows: the seven sheets, the loose images, and the shared
// drawings (characters, icons) they are made of.
#include <string>
#include <vector>

#include "Draw.h"
#include "Sheet.h"

namespace art {

// ---- characters (drawn in an 80 x 80 box, feet at y = 78, facing right) ----------
struct HeroPose {
    double x = 40, hipY = 56;     // hip centre
    double lean = 0;              // torso tilt, radians, positive = forward
    double headTilt = 0;
    double armBack = 0.1, elbowBack = 0.3, armFront = -0.1, elbowFront = 0.3;  // from straight down, + = forward
    double legBack = 0, kneeBack = 0, legFront = 0, kneeFront = 0;
    double scarfPhase = 0;        // flutter of the scarf tail
    double scarfLift = 0;         // 0 hangs behind, 1 streams upward (falling)
    int eyes = 0;                 // 0 open, 1 blink, 2 crosses (hurt), 3 wide
    int mouth = 0;                // 0 smile, 1 open "O", 2 grit, 3 grin
    bool backView = false;        // climbing: seen from behind
    bool groundFeet = true;       // move the hip so the lowest foot stands on y = 78
    int tool = 0;                 // 0 none, 1 shovel in the front hand, 2 drill held below
    double toolPhase = 0;
    double armScale = 1;          // stretches the arms (hanging from a bar)
    double backArmScale = 1;      // the far arm alone (waving behind the head)
    double outline = 2.2;
};
void drawHero(cairo_t* cr, HeroPose p);

struct EnemyPose {
    double x = 40, y = 48;        // body centre
    double tilt = 0, squash = 1;
    double armBack = 0.3, armFront = -0.3;  // from straight down, + = forward
    double legBack = 0, legFront = 0;
    double liftBack = 0, liftFront = 0;     // foot lift in px
    double armLen = 13;
    double frontSide = 15;  // where the front arm leaves the body
    int mouth = 0;                // 0 toothy grin, 1 open roar
    bool backView = false;
    bool groundFeet = true;
    double outline = 2.2;
};
void drawEnemy(cairo_t* cr, EnemyPose p);

// ---- shared icons -----------------------------------------------------------------
void drawBrickWall(cairo_t* cr, int variant, double size);  // a brick tile filling size x size
void drawCoin(cairo_t* cr, double cx, double cy, double r, double outline);
void drawGoldPile(cairo_t* cr, double size, double shine);  // gold bars in a size x size box
void drawCoffin(cairo_t* cr, double x, double y, double w, double h, bool open, double outline);
void drawDrill(cairo_t* cr, double cx, double cy, double len, double angle, double outline, double spin = 0);
void drawShovel(cairo_t* cr, double x0, double y0, double x1, double y1, double outline);

// ---- the seven sheets --------------------------------------------------------------
Sheet buildEnvironment();
Sheet buildExplosions();
Sheet buildPlayer();
Sheet buildEnemySheet();
Sheet buildPowerUps();
Sheet buildMenuPlayer();
Sheet buildGameUI();

// ---- loose images (written straight under the asset root) ------------------------
struct ImageInfo {
    std::string path;  // relative to the asset root
    int w, h;
};
std::vector<ImageInfo> writeImages(const std::string& root);

}  // namespace art
