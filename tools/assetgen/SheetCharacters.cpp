// The hero's and the enemy's animation frames, and the large waving hero of the title.
#include <cmath>

#include "Art.h"

namespace art {

namespace {

// Frame size of the hero and enemy sheets. Drawing code below uses fixed pixels tied to it, such
// as the pivot (40, 78) in drawDie, so changing the constant alone would misplace things.
constexpr int kCell = 80;

std::string numbered(const std::string& prefix, int i, const std::string& suffix = ".png") {
    return prefix + std::to_string(i) + suffix;
}

// Sprays count short strokes upward from (x, y) and covers their root with a small white star.
// Angles are negative because y grows downward; they run from 18 to 162 degrees above the
// horizontal before the factor 0.6 flattens the spray.
void sparks(cairo_t* cr, double x, double y, int seed, int count) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        double a = -kPi * rng.range(0.1, 0.9);
        double d = rng.range(4, 14);
        double sx = x + std::cos(a) * d, sy = y + std::sin(a) * d * 0.6;
        cairo_move_to(cr, x + std::cos(a) * 2, y + std::sin(a) * 1.2);
        cairo_line_to(cr, sx, sy);
        color(cr, k % 2 ? pal::goldLight : pal::orange);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    star(cr, x, y - 1, 5, 2, 4, 0.4);
    color(cr, pal::white);
    cairo_fill(cr);
}

// i runs from 0 to 9 and covers one full turn of p, so frame 9 leads back into frame 0. Front and
// back swing in opposition, and the max with 0 lets only one knee bend at a time: at i 0 kneeFront
// is 0.95 and kneeBack 0, at i 5 the reverse. Each arm counters the leg of the same name, and the
// head tilts through two cycles a turn, one per step.
HeroPose walkPose(int i) {
    double p = 2 * kPi * i / 10.0;
    HeroPose h;
    h.lean = 0.1;
    h.legFront = 0.55 * std::sin(p);
    h.legBack = -0.55 * std::sin(p);
    h.kneeFront = 0.95 * std::max(0.0, std::cos(p));
    h.kneeBack = 0.95 * std::max(0.0, -std::cos(p));
    h.armFront = -0.65 * std::sin(p);
    h.armBack = 0.65 * std::sin(p);
    h.elbowFront = 0.55;
    h.elbowBack = 0.55;
    h.headTilt = 0.04 * std::sin(2 * p);
    h.scarfPhase = 2 * p;
    h.scarfLift = 0.25;
    return h;
}

HeroPose climbPose(int i) {
    double p = 2 * kPi * i / 10.0;
    double s = 0.5 + 0.5 * std::sin(p);  // 1: left hand high and right foot high
    HeroPose h;
    h.backView = true;
    h.groundFeet = false;
    h.hipY = 54 + 1.5 * std::sin(2 * p);
    // hands grip the ladder's rails beside the head, one high, one low
    h.armBack = -1.85 - 0.6 * s;
    h.elbowBack = 0.25;
    // 1 - s here against s for the other arm moves the hands in turn: at s 1 the back arm is at
    // -2.45 and the front one at 1.85, at s 0 they are at -1.85 and 2.45.
    h.armFront = 1.85 + 0.6 * (1 - s);
    h.elbowFront = -0.25;
    h.legBack = -0.12 - 0.2 * (1 - s);
    h.kneeBack = -1.0 * (1 - s);
    h.legFront = 0.12 + 0.2 * s;
    h.kneeFront = 1.0 * s;
    h.scarfPhase = p;
    return h;
}

HeroPose fallPose(int i) {
    double p = 2 * kPi * i / 10.0;
    HeroPose h;
    h.groundFeet = false;
    h.hipY = 52;
    // arms flail: the near one out in front below the face, the far one up behind the head
    h.armFront = 1.45 + 0.3 * std::sin(p);
    // The offsets of 1, 2 and pi inside the sines keep the limbs out of step. Each sine still
    // completes a whole turn over the ten frames, which keeps the loop closed.
    h.elbowFront = -0.25 + 0.5 * std::sin(p + 1);
    h.armBack = -2.3 + 0.35 * std::sin(p + kPi);
    h.elbowBack = 0.4 * std::sin(p + 2);
    h.backArmScale = 1.3;
    h.legFront = 0.55 + 0.2 * std::sin(p);
    h.kneeFront = 1.0;
    h.legBack = -0.3 + 0.2 * std::sin(p + kPi);
    h.kneeBack = 0.7;
    h.eyes = 3;
    h.mouth = 1;
    h.scarfLift = 1;
    h.scarfPhase = 3 * p;
    h.headTilt = -0.08;
    return h;
}

HeroPose idlePose(int i) {
    double p = 2 * kPi * i / 10.0;
    HeroPose h;
    h.legFront = 0.13;
    h.legBack = -0.13;
    h.kneeFront = 0.08 + 0.08 * (1 + std::cos(p));
    h.kneeBack = 0.08 + 0.08 * (1 + std::cos(p));
    h.lean = 0.03 * std::sin(p);
    h.armFront = -0.08 + 0.08 * std::sin(p);
    h.elbowFront = 0.35;
    h.armBack = 0.12 - 0.06 * std::sin(p);
    h.elbowBack = 0.35;
    h.headTilt = 0.05 * std::sin(p);
    h.scarfPhase = p;
    // i counts from 0, so the one frame with different eyes is Player_Idle_7.png.
    h.eyes = (i == 6) ? 1 : 0;
    return h;
}

HeroPose hangPose(int i) {
    // seen from behind: hands on the bar at the top of the cell, one over the other,
    // legs dangling and swinging a little
    HeroPose h;
    h.backView = true;
    h.groundFeet = false;
    h.hipY = 54;
    h.armScale = 1.8;
    // Columns are back arm, then front arm, and i must be 0 to 2. Row 0 is symmetric; rows 1 and 2
    // mirror each other with the signs swapped, as do bend, lean and the leg offsets, so a change
    // to one side belongs in the other too.
    const double reach[3][2] = {{-2.95, 2.95}, {-2.75, 3.05}, {-3.05, 2.75}};
    const double bend[3][2] = {{0.0, 0.0}, {0.35, 0.0}, {0.0, -0.35}};
    h.armBack = reach[i][0];
    h.armFront = reach[i][1];
    h.elbowBack = bend[i][0];
    h.elbowFront = bend[i][1];
    h.lean = (i == 1) ? 0.06 : (i == 2 ? -0.06 : 0);
    h.legBack = -0.1 + (i == 1 ? 0.12 : 0);
    h.kneeBack = -0.3;
    h.legFront = 0.1 + (i == 2 ? -0.12 : 0);
    h.kneeFront = 0.3;
    h.scarfPhase = i * 2.0;
    return h;
}

void drawDie(cairo_t* cr, int i) {
    // 0-2 a jolt, 3-5 squashed flat with stars, 6-9 gone in a puff of smoke
    HeroPose h;
    h.eyes = 2;
    h.mouth = 1;
    h.scarfLift = 0.8;
    h.scarfPhase = i;
    // arms thrown out: the near one forward below the face, the far one up behind the head
    h.armFront = 1.5;
    h.armBack = -2.5;
    h.backArmScale = 1.3;
    h.elbowFront = -0.5;
    h.elbowBack = -0.3;
    h.legFront = 0.35;
    h.legBack = -0.35;
    if (i >= 3) {
        h.armFront = 1.6;
        h.armBack = -1.6;
        h.legFront = 0.7;
        h.legBack = -0.7;
        h.kneeFront = 0.6;
        h.kneeBack = -0.6;
    }
    // alpha stays 1 up to i 5, then falls to 0.7, 0.4, 0.1 and 0. squash is 0.8 at i 3, 0.6 at i 4
    // and is held at 0.45 from i 5. jump raises the body 0, 3 and 6 pixels in the first three
    // frames.
    double alpha = i < 6 ? 1.0 : std::max(0.0, 1.0 - (i - 5) * 0.3);
    double squash = i < 3 ? 1.0 : std::max(0.45, 1.0 - (i - 2) * 0.2);
    double jump = i < 3 ? -3.0 * i : 0;
    // The hero goes into a group so the fade applies to the finished figure; fading part by part
    // would let overlaps show through. Popping the group also brings back the earlier transform,
    // so the rays, smoke and stars below use plain cell coordinates.
    cairo_push_group(cr);
    cairo_translate(cr, 40, 78);
    // Scales about (40, 78), so the figure flattens onto the ground instead of towards the cell's
    // origin. It widens by half of what it loses in height: at squash 0.45 the width factor is
    // 1.275.
    cairo_scale(cr, 1.0 + (1 - squash) * 0.5, squash);
    cairo_translate(cr, -40, -78 + jump);
    drawHero(cr, h);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    if (i < 3) {
        for (int k = 0; k < 6; ++k) {
            double a = -kPi / 2 + (k - 2.5) * 0.5;
            cairo_move_to(cr, 40 + std::cos(a) * 31, 34 + jump + std::sin(a) * 26);
            cairo_line_to(cr, 40 + std::cos(a) * 38, 34 + jump + std::sin(a) * 32);
        }
        color(cr, pal::orange);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    if (i >= 5) {
        // Begins one frame before the fade, so smoke is already there when the body starts to
        // vanish. t goes from 0 to 1 over i 5 to 9: the ring of seven puffs widens from 10 to 26
        // pixels, rises 12 and thins from 0.85 opacity to about 0.21.
        double t = (i - 5) / 4.0;
        for (int k = 0; k < 7; ++k) {
            double a = k * 2 * kPi / 7 + t;
            double r = 10 + t * 16;
            cairo_new_path(cr);
            cairo_arc(cr, 40 + std::cos(a) * r, 62 + std::sin(a) * r * 0.45 - t * 12, 9 + t * 5, 0, 2 * kPi);
            color(cr, pal::cream, 0.85 * (1 - t * 0.75));
            cairo_fill_preserve(cr);
            color(cr, hex(0xd9c3a0), 0.85 * (1 - t * 0.75));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    if (i >= 3) {
        // dizzy stars circling where the head was
        double cy = 78 - 50 * squash;
        // cy follows the flattened head, from 38 at squash 0.8 to 55.5 at 0.45. The stars advance
        // 0.9 radians a frame on a 17 by 5 ellipse.
        for (int k = 0; k < 3; ++k) {
            double a = i * 0.9 + k * 2 * kPi / 3;
            star(cr, 40 + std::cos(a) * 17, cy + std::sin(a) * 5, 5.5, 2.4, 5);
            double fade = i >= 8 ? 0.5 : 1.0;
            color(cr, pal::goldLight, fade);
            cairo_fill_preserve(cr);
            color(cr, pal::ink, fade);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
}

}  // namespace

// Builds the 58 hero frames. File names count from 1 while the pose functions take a phase from 0,
// hence i - 1 throughout; passing i itself to hangPose would read past its three rows at the last
// frame.
Sheet buildPlayer() {
    Sheet s("mainPlayer");
    for (int i = 1; i <= 10; ++i) s.add(numbered("Player_Walk_", i), kCell, kCell, [i](cairo_t* cr) { drawHero(cr, walkPose(i - 1)); });
    for (int i = 1; i <= 10; ++i) s.add(numbered("Player_Climb_", i), kCell, kCell, [i](cairo_t* cr) { drawHero(cr, climbPose(i - 1)); });
    for (int i = 1; i <= 10; ++i) s.add(numbered("Player_Fall_", i), kCell, kCell, [i](cairo_t* cr) { drawHero(cr, fallPose(i - 1)); });
    for (int i = 1; i <= 10; ++i) s.add(numbered("Player_Idle_", i), kCell, kCell, [i](cairo_t* cr) { drawHero(cr, idlePose(i - 1)); });
    for (int i = 1; i <= 3; ++i) s.add(numbered("Player_Hang_", i), kCell, kCell, [i](cairo_t* cr) { drawHero(cr, hangPose(i - 1)); });
    for (int i = 1; i <= 4; ++i) {
        s.add(numbered("Player_Drill_", i), kCell, kCell, [i](cairo_t* cr) {
            HeroPose h;
            h.x = 38 + ((i % 2) ? 0.8 : -0.8);
            h.lean = 0.12;
            h.armFront = 1.2;
            h.elbowFront = -0.9;
            h.armBack = 1.1;
            h.elbowBack = -0.6;
            h.legFront = 0.3;
            h.kneeFront = 0.35;
            h.legBack = -0.3;
            h.kneeBack = 0.1;
            h.mouth = 2;
            h.tool = 2;
            h.toolPhase = (i - 1) / 4.0;
            h.scarfPhase = i * 1.6;
            drawHero(cr, h);
            sparks(cr, 47, 77, 900 + i, 5);
        });
    }
    for (int i = 1; i <= 10; ++i) s.add(numbered("Player_Die_", i), kCell, kCell, [i](cairo_t* cr) { drawDie(cr, i - 1); });
    s.add("Player_Dig.png", kCell, kCell, [](cairo_t* cr) {
        HeroPose h;
        h.x = 36;
        h.lean = 0.3;
        h.armFront = 0.75;
        h.elbowFront = 0.25;
        h.armBack = 0.5;
        h.elbowBack = 0.5;
        h.legFront = 0.55;
        h.kneeFront = 0.75;
        h.legBack = -0.4;
        h.kneeBack = 0.15;
        h.mouth = 2;
        h.tool = 1;
        h.scarfLift = 0.3;
        drawHero(cr, h);
        // dig strike at the blade tip
        sparks(cr, 70, 74, 77, 4);
    });
    return s;
}

Sheet buildEnemySheet() {
    Sheet s("enemy");
    for (int i = 1; i <= 4; ++i) {
        s.add(numbered("enemy_1_walk_", i), kCell, kCell, [i](cairo_t* cr) {
            // Four frames are quarter turns: frames 1 and 3 have the legs together and one foot
            // lifted 4 pixels, frames 2 and 4 have them swung 0.4 to either side. squash
            // alternates between 1.04 and 0.96.
            double p = 2 * kPi * (i - 1) / 4.0;
            EnemyPose e;
            e.legFront = 0.4 * std::sin(p);
            e.legBack = -0.4 * std::sin(p);
            e.liftFront = 4 * std::max(0.0, std::cos(p));
            e.liftBack = 4 * std::max(0.0, -std::cos(p));
            e.armFront = 0.45 + 0.4 * std::sin(p);
            e.armBack = 0.3 - 0.4 * std::sin(p);
            e.tilt = 0.06 * std::cos(p);
            e.squash = 1 + 0.04 * std::cos(2 * p);
            e.mouth = (i % 2) ? 0 : 1;
            drawEnemy(cr, e);
        });
    }
    for (int i = 1; i <= 4; ++i) {
        s.add(numbered("enemy_1_climb_", i), kCell, kCell, [i](cairo_t* cr) {
            double p = 2 * kPi * (i - 1) / 4.0;
            double sw = std::sin(p);
            EnemyPose e;
            e.backView = true;
            e.groundFeet = false;
            e.y = 46 - 2 * std::cos(2 * p);
            e.armBack = kPi + 0.5 - 0.3 * sw;
            e.armFront = kPi - 0.5 - 0.3 * sw;
            e.legBack = -0.2;
            e.legFront = 0.2;
            e.liftBack = 5 * std::max(0.0, sw);
            e.liftFront = 5 * std::max(0.0, -sw);
            e.tilt = 0.05 * sw;
            drawEnemy(cr, e);
        });
    }
    s.add("enemy_1_fall_1.png", kCell, kCell, [](cairo_t* cr) {
        EnemyPose e;
        e.groundFeet = false;
        e.y = 46;
        e.armFront = 2.5;
        e.armBack = -2.5;
        e.legFront = 0.5;
        e.legBack = -0.5;
        e.liftFront = 3;
        e.liftBack = 3;
        e.mouth = 1;
        e.squash = 1.05;
        drawEnemy(cr, e);
    });
    for (int i = 1; i <= 3; ++i) {
        s.add(numbered("enemy_Hang_", i), kCell, kCell, [i](cairo_t* cr) {
            EnemyPose e;
            e.groundFeet = false;
            e.y = 30;
            e.armLen = 20;
            // Here the columns are front arm, then back arm, the opposite of hangPose, and i
            // counts from 1.
            const double reach[3][2] = {{kPi - 0.35, kPi + 0.25}, {kPi - 0.6, kPi + 0.05}, {kPi - 0.2, kPi + 0.5}};
            e.frontSide = 16;
            e.armFront = reach[i - 1][0];
            e.armBack = reach[i - 1][1];
            e.legFront = 0.2 + (i == 2 ? 0.2 : 0);
            e.legBack = -0.2 + (i == 3 ? 0.2 : 0);
            e.tilt = (i == 2) ? 0.07 : (i == 3 ? -0.07 : 0);
            e.mouth = 1;
            drawEnemy(cr, e);
        });
    }
    for (int i = 1; i <= 4; ++i) {
        s.add(numbered("enemy_recover_", i), kCell, kCell, [i](cairo_t* cr) {
            double sink = (4 - i) * 12.0;  // 36, 24, 12, 0 px still under ground
            // glow where it comes up
            cairo_new_path(cr);
            // The unit circle is built under a stretched transform that is dropped before filling:
            // the path keeps its 34 by 10 ellipse while the gradient is set in cell pixels.
            cairo_save(cr);
            cairo_translate(cr, 40, 74);
            cairo_scale(cr, 34, 10);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            radial(cr, 40, 74, 1, 34, hex(0xe0b8ff), pal::purple, 0.7, 0);
            cairo_fill(cr);
            cairo_save(cr);
            // Clipping before the shift keeps the ground line fixed at y 74 while the enemy slides
            // up from behind it. The restore lifts the clip, so the mound can reach down to y 80.
            cairo_rectangle(cr, 0, 0, 80, 74);
            cairo_clip(cr);
            cairo_translate(cr, 0, sink);
            EnemyPose e;
            e.armFront = i >= 3 ? 2.4 : 1.2;
            e.armBack = i >= 3 ? -2.4 : -1.2;
            e.mouth = i == 4 ? 1 : 0;
            drawEnemy(cr, e);
            cairo_restore(cr);
            // the mound of earth it pushes through
            cairo_new_path(cr);
            cairo_move_to(cr, 6, 80);
            cairo_curve_to(cr, 12, 68 + i, 28, 70, 40, 70);
            cairo_curve_to(cr, 52, 70, 68, 68 + i, 74, 80);
            cairo_close_path(cr);
            fillInk(cr, hex(0x8a5a34), 2);
            // Crumbs fly higher as the enemy emerges: i / 4 scales the height, up to 3 pixels in
            // frame 1 and up to 12 in frame 4.
            Rng rng(50 + i);
            for (int k = 0; k < 6; ++k) {
                cairo_new_path(cr);
                cairo_arc(cr, rng.range(14, 66), 70 - rng.range(0, 12) * (i / 4.0) - 2, rng.range(1.5, 3), 0, 2 * kPi);
                fillInk(cr, hex(0xb07a48), 1);
            }
            if (i >= 3) {
                sparkle(cr, 16, 40, 5);
                sparkle(cr, 66, 30, 4);
            }
        });
    }
    return s;
}

// With padding each frame takes 504 pixels, so a 2048 texture has room for four across and four
// down. The ten frames fit; more than 16 would make write fail.
Sheet buildMenuPlayer() {
    Sheet s("menuPlayer");
    for (int i = 1; i <= 10; ++i) {
        s.add(numbered("Player_menu_", i), 500, 500, [i](cairo_t* cr) {
            double p = 2 * kPi * (i - 1) / 10.0;
            HeroPose h;
            h.outline = 1.3;
            // waves with the far hand beside the head, leans on a shovel with the near one
            h.backArmScale = 1.55;
            h.armBack = -2.2 + 0.32 * std::sin(p);
            h.elbowBack = -0.5 + 0.6 * std::sin(p + 0.9);
            h.armFront = 0.45;
            h.elbowFront = 0.1;
            h.tool = 1;
            h.legFront = 0.18;
            h.legBack = -0.18;
            double bounce = 0.5 - 0.5 * std::cos(2 * p);
            h.kneeFront = 0.05 + 0.3 * bounce;
            h.kneeBack = 0.05 + 0.3 * bounce;
            h.lean = -0.04 + 0.04 * std::cos(p);
            h.headTilt = -0.06 + 0.06 * std::cos(p);
            h.scarfPhase = 2 * p;
            h.scarfLift = 0.3;
            h.mouth = 3;
            // i counts from 1 here, unlike in idlePose, so this is Player_menu_8.png.
            h.eyes = (i == 8) ? 1 : 0;
            // Read from the last call up: pose point (40, 46) moves to the origin, grows six times
            // and lands at the frame's centre. Pose x 0 to 80 therefore covers pixels 10 to 490.
            cairo_translate(cr, 250, 250);
            cairo_scale(cr, 6.0, 6.0);
            cairo_translate(cr, -40, -46);
            drawHero(cr, h);
        });
    }
    return s;
}

}  // namespace art
