// The hero (a cheerful digger in a yellow helmet) and the enemy (a horned purple
// brute), both drawn from a small rig of joint angles so every frame is a real pose.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace art {

namespace {

struct P {
    double x, y;
};
// Angles are measured from straight down, with y growing downward: angle 0 goes straight down, a
// positive angle swings towards +x, which is forward for a figure facing right. From (0, 0) with
// length 9, angle 0 gives (0, 9) and a quarter turn gives (9, 0).
P along(P a, double angle, double len) { return P{a.x + len * std::sin(angle), a.y + len * std::cos(angle)}; }
// Local offset rotated by the torso tilt (local y up is negative).
P rot(P origin, double angle, double lx, double ly) {
    // Turns the same way as cairo_rotate(), so joints computed here line up with the torso drawn
    // in a rotated frame. A neck offset of (0, -18) at angle 0.1 becomes about (1.8, -17.9), a
    // little forward and down.
    double c = std::cos(angle), s = std::sin(angle);
    return P{origin.x + lx * c - ly * s, origin.y + lx * s + ly * c};
}

// A straight leg is 18 long and a straight arm 15.5. drawHero() uses the same lengths to ground
// the feet and to place the shovel, so the limbs and those sums change together.
constexpr double kThigh = 9, kShin = 9, kUpperArm = 8, kForearm = 7.5;
constexpr double kHeadR = 15;
constexpr RGB kShirt = hex(0xf26b3a);
constexpr RGB kHair = hex(0x7a4a26);
constexpr RGB kBone = hex(0xf6e6c4);

void heroLeg(cairo_t* cr, P hip, double a, double knee, double ow, bool back) {
    P k = along(hip, a, kThigh);
    P f = along(k, a - knee, kShin);
    RGB c = back ? darker(pal::overalls, 0.18) : pal::overalls;
    cairo_move_to(cr, hip.x, hip.y);
    cairo_line_to(cr, k.x, k.y);
    cairo_line_to(cr, f.x, f.y);
    color(cr, pal::ink);
    // One path is stroked twice, wide in ink and then narrower in colour, which leaves an outline
    // of ow on both sides. At ow = 2.2 that is 13.4 under 9. The first stroke must preserve the
    // path for the second.
    cairo_set_line_width(cr, 9 + 2 * ow);
    cairo_stroke_preserve(cr);
    color(cr, c);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // boot: points forward along the foot, which stays roughly level
    double footAngle = (a - knee) * 0.35;
    cairo_save(cr);
    cairo_translate(cr, f.x + 1.5, f.y + 1.6);
    cairo_rotate(cr, footAngle);
    roundRect(cr, -5, -3.4, 12, 6.8, 3.2);
    fillInk(cr, back ? darker(pal::boot, 0.15) : pal::boot, ow);
    cairo_restore(cr);
}

// The elbow is added to the upper arm's angle, opposite to the knee, so a positive elbow bends the
// forearm forward. The factor k stretches both segments but leaves the sleeve width and the hand
// size alone: k = 1.2 makes the arm 18.6 long instead of 15.5.
void heroArm(cairo_t* cr, P sh, double a, double elbow, double ow, bool back, P* handOut = nullptr, double k = 1) {
    P e = along(sh, a, kUpperArm * k);
    P h = along(e, a + elbow, kForearm * k);
    RGB c = back ? darker(kShirt, 0.18) : kShirt;
    cairo_move_to(cr, sh.x, sh.y);
    cairo_line_to(cr, e.x, e.y);
    cairo_line_to(cr, h.x, h.y);
    color(cr, pal::ink);
    cairo_set_line_width(cr, 7 + 2 * ow);
    cairo_stroke_preserve(cr);
    color(cr, c);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, h.x, h.y, 4.3, 0, 2 * kPi);
    fillInk(cr, back ? pal::skinDark : pal::skin, ow);
    if (handOut) *handOut = h;
}

// Draws the tail alone. The band is added by drawHero() after the head, where it covers the root
// of the tail.
void heroScarf(cairo_t* cr, P neck, double lean, const HeroPose& p) {
    // tail first (behind the head), then the band
    double wave = std::sin(p.scarfPhase) * 2.5;
    double lift = p.scarfLift;
    P root = rot(neck, lean, -4, 1);
    // At lift 0 the direction is (-1, 0.35), back and slightly down; at lift 1 it is about (-0.36,
    // -0.93), mostly upward. Values between them blend smoothly.
    double dirX = -std::cos(lift * 1.2), dirY = -std::sin(lift * 1.2) * 1.0 + 0.35 * (1 - lift);
    P tip{root.x + dirX * 14, root.y + dirY * 14 + wave};
    // The wave is subtracted here but added at the tip, so the middle and the end sway in opposite
    // directions and the tail ripples instead of swinging stiffly.
    P mid{root.x + dirX * 7 - dirY * wave * 0.6, root.y + dirY * 7 - wave};
    cairo_new_path(cr);
    cairo_move_to(cr, root.x, root.y - 3);
    cairo_curve_to(cr, mid.x, mid.y - 3, mid.x, mid.y - 3, tip.x, tip.y - 1.5);
    cairo_line_to(cr, tip.x - dirX * 0.5, tip.y + 3);
    cairo_curve_to(cr, mid.x, mid.y + 3, mid.x, mid.y + 3, root.x, root.y + 3);
    cairo_close_path(cr);
    fillInk(cr, pal::scarf, p.outline * 0.9);
}

// The head is drawn upright around hc; lean and headTilt reach it only through the position of
// that centre. The helmet comes last because it has to cover the top of the hair and skull.
void heroHead(cairo_t* cr, P hc, const HeroPose& p) {
    double ow = p.outline;
    const double R = kHeadR;
    if (!p.backView) {
        // hair tuft at the back
        cairo_new_path(cr);
        cairo_arc(cr, hc.x - 11, hc.y + 2, 5.5, 0, 2 * kPi);
        fillInk(cr, kHair, ow);
    }
    // cairo_arc() joins itself to an existing current point with a line, so a circle needs a fresh
    // path to avoid a stray stroke.
    cairo_new_path(cr);
    cairo_arc(cr, hc.x, hc.y, R, 0, 2 * kPi);
    fillInk(cr, pal::skin, ow);
    if (p.backView) {
        // hair covering the back of the head, ears at both sides
        cairo_save(cr);
        // The clip gives the hair rectangle the round shape of the head, just inside the outline.
        // The rectangle ends at hc.y + 10, which leaves a strip of skin showing at the nape.
        cairo_arc(cr, hc.x, hc.y, R - ow / 2, 0, 2 * kPi);
        cairo_clip(cr);
        cairo_rectangle(cr, hc.x - R, hc.y - R, 2 * R, R + 10);
        color(cr, kHair);
        cairo_fill(cr);
        cairo_restore(cr);
        // cairo_clip() used up the circle, so it is traced again to ink the edge over the hair.
        cairo_new_path(cr);
        cairo_arc(cr, hc.x, hc.y, R, 0, 2 * kPi);
        color(cr, pal::ink);
        cairo_set_line_width(cr, ow);
        cairo_stroke(cr);
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            cairo_arc(cr, hc.x + s * R, hc.y + 3, 3.4, 0, 2 * kPi);
            fillInk(cr, pal::skinDark, ow * 0.8);
        }
    } else {
        // ear
        cairo_new_path(cr);
        cairo_arc(cr, hc.x - 8, hc.y + 4.5, 2.8, 0, 2 * kPi);
        fillInk(cr, pal::skinDark, ow * 0.7);
        // nose
        cairo_new_path(cr);
        cairo_arc(cr, hc.x + 14.2, hc.y + 5, 3.3, 0, 2 * kPi);
        fillInk(cr, hex(0xf4a987), ow * 0.8);
        // blush
        cairo_new_path(cr);
        cairo_arc(cr, hc.x + 4.5, hc.y + 8.5, 2.8, 0, 2 * kPi);
        color(cr, hex(0xff7a8a), 0.5);
        cairo_fill(cr);
        // eyes: solid dark ovals with a shine; the far eye sits a little smaller
        struct E {
            double x, y, rx, ry;
        } eyes[2] = {{hc.x + 3, hc.y + 2, 1.9, 2.9}, {hc.x + 9.5, hc.y + 2, 2.2, 3.2}};
        // Codes 1 and 2 draw lines; any other code draws a filled oval, and only 3 adds the white
        // behind it.
        for (const E& e : eyes) {
            cairo_save(cr);
            cairo_new_path(cr);
            if (p.eyes == 1) {
                cairo_move_to(cr, e.x - e.rx - 0.5, e.y + 0.5);
                cairo_curve_to(cr, e.x - e.rx * 0.3, e.y + 2, e.x + e.rx * 0.3, e.y + 2, e.x + e.rx + 0.5, e.y + 0.5);
                color(cr, pal::ink);
                cairo_set_line_width(cr, 1.7);
                cairo_stroke(cr);
            } else if (p.eyes == 2) {
                cairo_move_to(cr, e.x - 2.3, e.y - 2.3);
                cairo_line_to(cr, e.x + 2.3, e.y + 2.3);
                cairo_move_to(cr, e.x + 2.3, e.y - 2.3);
                cairo_line_to(cr, e.x - 2.3, e.y + 2.3);
                color(cr, pal::ink);
                cairo_set_line_width(cr, 1.8);
                cairo_stroke(cr);
            } else {
                // For wide eyes the pupil ends up at 1.3 * 0.7 = 0.91 of its usual size on a much
                // larger white. The front eye, with rx 2.2, gets a white 4.18 and a pupil about
                // 2.0 in radius.
                double grow = p.eyes == 3 ? 1.3 : 1.0;
                if (p.eyes == 3) {
                    cairo_save(cr);
                    cairo_translate(cr, e.x, e.y);
                    cairo_scale(cr, e.rx * 1.9, e.ry * 1.6);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                    // The path survives cairo_restore() but the scale does not, so the oval keeps
                    // its shape while its outline is drawn at an even width. Inking before the
                    // restore would stretch the line along with the oval. The mouth and the
                    // enemy's body rely on the same order.
                    cairo_restore(cr);
                    fillInk(cr, pal::white, 1.0);
                }
                cairo_save(cr);
                cairo_translate(cr, e.x, e.y);
                cairo_scale(cr, e.rx * grow * (p.eyes == 3 ? 0.7 : 1), e.ry * grow * (p.eyes == 3 ? 0.7 : 1));
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                color(cr, pal::ink);
                cairo_fill(cr);
                cairo_arc(cr, e.x + 0.6, e.y - 1.0, 0.9, 0, 2 * kPi);
                color(cr, pal::white);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        // brows
        cairo_move_to(cr, hc.x + 1.5, hc.y - 2.8);
        cairo_line_to(cr, hc.x + 4.5, hc.y - 3.2);
        cairo_move_to(cr, hc.x + 8, hc.y - 3.2);
        cairo_line_to(cr, hc.x + 11, hc.y - 2.8);
        color(cr, kHair);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        // mouth
        cairo_new_path(cr);
        double mx = hc.x + 8, my = hc.y + 9.5;
        switch (p.mouth) {
            case 1:
                cairo_save(cr);
                cairo_translate(cr, mx, my);
                cairo_scale(cr, 2.3, 2.9);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                fillInk(cr, hex(0x8a2130), 1.1);
                break;
            case 2:
                roundRect(cr, mx - 3.8, my - 1.6, 7.6, 3.2, 1.2);
                fillInk(cr, pal::white, 1.1);
                cairo_move_to(cr, mx - 3.4, my);
                cairo_line_to(cr, mx + 3.4, my);
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
                break;
            case 3:
                cairo_move_to(cr, mx - 4.5, my - 1.8);
                cairo_curve_to(cr, mx - 2, my + 4, mx + 2.5, my + 4, mx + 4.5, my - 1.8);
                // Closing the curve draws the straight upper lip of the grin.
                cairo_close_path(cr);
                fillInk(cr, hex(0x8a2130), 1.1);
                break;
            default:
                cairo_move_to(cr, mx - 3.8, my - 1.2);
                cairo_curve_to(cr, mx - 1.5, my + 2.4, mx + 2, my + 2.4, mx + 3.8, my - 1.4);
                color(cr, pal::ink);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
        }
    }
    // helmet: dome, brim (reaching forward in side view), ridge, lamp
    cairo_new_path(cr);
    // With y pointing down, the arc from pi to 2 pi runs over the top, and closing it adds the
    // flat lower edge. The radius is 0.3 more than the head's, so the dome sits slightly outside
    // the skull.
    cairo_arc(cr, hc.x + 0.5, hc.y - 4, R + 0.3, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_save(cr);
    vgrad(cr, hc.y - 4 - R, hc.y - 4, lighter(pal::helmet, 0.35), pal::helmet);
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // From behind, the brim spans hc.x - 17.5 to hc.x + 17.5, evenly on both sides. From the side
    // it spans hc.x - 15.5 to hc.x + 20.5, so it juts out in front only.
    if (p.backView)
        roundRect(cr, hc.x - R - 2.5, hc.y - 6.5, 2 * R + 5, 5, 2.5);
    else
        roundRect(cr, hc.x - R - 0.5, hc.y - 6.5, 2 * R + 6, 5, 2.5);
    fillInk(cr, darker(pal::helmet, 0.12), ow);
    cairo_move_to(cr, hc.x + 0.5, hc.y - 3.5 - R);
    cairo_line_to(cr, hc.x + 0.5, hc.y - 7.5);
    color(cr, darker(pal::helmet, 0.25));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, hc.x - 5.5, hc.y - 12.5, 2.6, 0, 2 * kPi);
    color(cr, pal::white, 0.7);
    cairo_fill(cr);
    if (!p.backView) {
        // the lamp, with a soft beam glow
        cairo_new_path(cr);
        cairo_arc(cr, hc.x + 11, hc.y - 11, 6, 0, 2 * kPi);
        radial(cr, hc.x + 11, hc.y - 11, 1, 6, hex(0xfff8c0), hex(0xfff8c0), 0.8, 0);
        cairo_fill(cr);
        roundRect(cr, hc.x + 7.5, hc.y - 14.5, 7, 6.5, 2.5);
        fillInk(cr, pal::steelDark, ow * 0.8);
        cairo_new_path(cr);
        cairo_arc(cr, hc.x + 12.2, hc.y - 11.3, 2.3, 0, 2 * kPi);
        color(cr, hex(0xfffbd0));
        cairo_fill(cr);
    }
}

// Works in a frame with the hip at the origin, tilted by lean and with negative y upward. This is
// the same frame that rot(hip, lean, ...) uses in drawHero(), so the shoulders at y = -15 and the
// neck at -18 fall inside the shirt, which reaches up to -19.
void heroTorso(cairo_t* cr, P hip, double lean, const HeroPose& p) {
    double ow = p.outline;
    cairo_save(cr);
    cairo_translate(cr, hip.x, hip.y);
    cairo_rotate(cr, lean);
    // shirt
    roundRect(cr, -11, -19, 22, 22, 8);
    fillInk(cr, kShirt, ow);
    // overalls: trousers part and bib
    cairo_new_path(cr);
    // The outline steps in from 11.2 to 7.5 at y = -8, which makes the narrow bib above the wider
    // trousers in a single shape.
    cairo_move_to(cr, -11.2, -8);
    cairo_line_to(cr, -7.5, -8);
    cairo_line_to(cr, -7.5, -15.5);
    cairo_line_to(cr, 7.5, -15.5);
    cairo_line_to(cr, 7.5, -8);
    cairo_line_to(cr, 11.2, -8);
    cairo_line_to(cr, 11.2, 0);
    cairo_curve_to(cr, 11.2, 4, 7, 4.5, 0, 4.5);
    cairo_curve_to(cr, -7, 4.5, -11.2, 4, -11.2, 0);
    cairo_close_path(cr);
    fillInk(cr, pal::overalls, ow);
    if (p.backView) {
        // straps crossing on the back
        cairo_move_to(cr, -8.5, -18.5);
        cairo_line_to(cr, 6, -9);
        cairo_move_to(cr, 8.5, -18.5);
        cairo_line_to(cr, -6, -9);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 4.2);
        cairo_stroke_preserve(cr);
        color(cr, pal::overalls);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        // back pocket
        roundRect(cr, -4.5, -6, 9, 6, 1.5);
        fillInk(cr, pal::overallsDark, ow * 0.7);
    } else {
        // pocket and buttons
        roundRect(cr, -2.5, -14, 8, 5.5, 1.5);
        fillInk(cr, pal::overallsDark, ow * 0.6);
        for (double bx : {-5.2, 5.6}) {
            cairo_new_path(cr);
            cairo_arc(cr, bx, -13.5, 1.7, 0, 2 * kPi);
            fillInk(cr, pal::helmet, 0.9);
        }
        // belt line with a buckle
        cairo_move_to(cr, -11, -5.5);
        cairo_line_to(cr, 11, -5.5);
        color(cr, pal::overallsDark);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

// Paints from far to near, so the order of the calls decides what covers what. The pose is taken
// by value because grounding overwrites hipY, and the caller's pose stays as it was.
void drawHero(cairo_t* cr, HeroPose p) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (p.groundFeet) {
        double lowest = 0;
        // Repeats the joint sums of heroLeg() from a hip at (0, 0) to find how far the lower foot
        // reaches. A change to the leg's bending there has to be made here as well, or the feet
        // leave the ground.
        for (auto [a, k] : {std::pair{p.legBack, p.kneeBack}, std::pair{p.legFront, p.kneeFront}}) {
            P kp = along(P{0, 0}, a, kThigh);
            P f = along(kp, a - k, kShin);
            lowest = std::max(lowest, f.y);
        }
        // Replaces the caller's hipY. Straight legs reach 18, so the hip goes to 56.5; with both
        // thighs at 0.5 and straight knees they reach about 15.8, and the hip drops to 58.7. Poses
        // in the air turn groundFeet off to keep their own height.
        p.hipY = 74.5 - lowest;
    }
    double ow = p.outline;
    P hip{p.x, p.hipY};
    P neck = rot(hip, p.lean, 0, -18);
    // From behind the shoulders stand 9 to each side of the spine; from the side they nearly
    // coincide, with the far one slightly to the rear. The hips below follow the same scheme.
    P shBack = rot(hip, p.lean, p.backView ? -9 : -3.5, -15);
    P shFront = rot(hip, p.lean, p.backView ? 9 : 2.5, -15);
    // The head swings around the neck by lean and headTilt together, and sits 1.5 forward of it in
    // the side view only.
    P headC = rot(neck, p.lean + p.headTilt, 1.5, -12);
    if (p.backView) headC = rot(neck, p.lean + p.headTilt, 0, -12);

    P hipBack = rot(hip, p.lean, p.backView ? -5.5 : -2.5, 0);
    P hipFront = rot(hip, p.lean, p.backView ? 5.5 : 2.5, 0);

    // The far arm goes first so that the body hides its shoulder. This is the one call where
    // backArmScale counts, multiplied with armScale.
    if (!p.backView) heroArm(cr, shBack, p.armBack, p.elbowBack, ow, true, nullptr, p.armScale * p.backArmScale);
    heroLeg(cr, hipBack, p.legBack, p.kneeBack, ow, !p.backView);
    heroLeg(cr, hipFront, p.legFront, p.kneeFront, ow, false);
    heroTorso(cr, hip, p.lean, p);
    heroScarf(cr, neck, p.lean, p);
    heroHead(cr, headC, p);
    // scarf band over the neck
    cairo_save(cr);
    cairo_translate(cr, neck.x, neck.y);
    cairo_rotate(cr, p.lean);
    roundRect(cr, -9.5, -2.5, 19, 6, 3);
    fillInk(cr, pal::scarf, ow * 0.9);
    cairo_restore(cr);
    if (p.tool == 2) {
        // the drill is held in front of the body, its bit down into the cell below
        drawDrill(cr, p.x + 14, 61, 34, 0, ow, p.toolPhase);
    }
    P hand{};
    if (p.backView) {
        heroArm(cr, shBack, p.armBack, p.elbowBack, ow, false, nullptr, p.armScale);
        heroArm(cr, shFront, p.armFront, p.elbowFront, ow, false, nullptr, p.armScale);
    } else {
        if (p.tool == 1) {
            // shovel first, so the hand grips over the handle
            P e = along(shFront, p.armFront, kUpperArm);
            P h = along(e, p.armFront + p.elbowFront, kForearm);
            double a = p.armFront + p.elbowFront;
            // The shovel follows the forearm's direction, from 7 behind the hand to 17 beyond it.
            // With the forearm straight down, that is from h.y - 7 to h.y + 17.
            drawShovel(cr, h.x - 7 * std::sin(a), h.y - 7 * std::cos(a), h.x + 17 * std::sin(a), h.y + 17 * std::cos(a), ow);
        }
        heroArm(cr, shFront, p.armFront, p.elbowFront, ow, false, &hand, p.armScale);
    }
    cairo_restore(cr);
}

// ---- enemy ---------------------------------------------------------------------------

void drawEnemy(cairo_t* cr, EnemyPose p) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double ow = p.outline;
    const double rx = 19.5, ry = 18.5 * p.squash;
    // Chosen so that the tops of the legs, 0.7 * ry below the centre, stay at y = 62 for any
    // squash. At squash 1 the centre is at 49.05; at 0.8, ry is 14.8 and the centre sinks to
    // 51.64. It overrides the caller's y.
    if (p.groundFeet) p.y = 77 - 15 - 0.7 * ry;
    double cx = p.x, cy = p.y;
    // A leg is one straight piece with no knee. Lifting moves the foot up after the angle is
    // applied, so the leg gets shorter while its top stays in the body.
    auto legAt = [&](double side, double angle, double lift, bool back) {
        P top{cx + side, cy + ry * 0.7};
        P foot = along(top, angle, 10);
        foot.y -= lift;
        limb(cr, top.x, top.y, foot.x, foot.y, 7, back ? pal::enemyDark : darker(pal::enemy, 0.1), ow);
        cairo_save(cr);
        cairo_translate(cr, foot.x + 2, foot.y + 2);
        roundRect(cr, -5, -3, 11, 6, 3);
        fillInk(cr, back ? darker(pal::enemyDark, 0.2) : pal::enemyDark, ow);
        // claws
        color(cr, kBone);
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, 4 + i * 0.5, -1.5 + i * 3);
            cairo_line_to(cr, 8.5, -0.5 + i * 3);
            cairo_line_to(cr, 4 + i * 0.5, 0.8 + i * 3);
            cairo_close_path(cr);
        }
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    auto armAt = [&](double side, double angle, bool back) {
        P sh{cx + side, cy + 1};
        P hnd = along(sh, angle, p.armLen);
        limb(cr, sh.x, sh.y, hnd.x, hnd.y, 6, back ? pal::enemyDark : pal::enemy, ow);
        // three claws
        for (int i = -1; i <= 1; ++i) {
            // The claws fan out at -0.5, 0 and +0.5 radians around the arm's direction. Their tips
            // lie 6.5 from the hand's centre and the hand, drawn afterwards with radius 3.6, hides
            // their bases.
            double a = angle + i * 0.5;
            P c0 = along(hnd, a, 1.5), c1 = along(hnd, a, 6.5);
            P b0 = along(hnd, a + 1.2, 2.4), b1 = along(hnd, a - 1.2, 2.4);
            cairo_move_to(cr, b0.x, b0.y);
            cairo_line_to(cr, c1.x, c1.y);
            cairo_line_to(cr, b1.x, b1.y);
            cairo_close_path(cr);
            (void)c0;
            fillInk(cr, kBone, 0.9);
        }
        cairo_new_path(cr);
        cairo_arc(cr, hnd.x, hnd.y, 3.6, 0, 2 * kPi);
        fillInk(cr, back ? pal::enemyDark : pal::enemy, ow);
    };
    cairo_save(cr);
    // Moving to the centre, rotating and moving back turns the whole figure about its body centre,
    // so the code below can go on using the untilted cx and cy. Grounding was worked out before
    // this turn.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.tilt);
    cairo_translate(cr, -cx, -cy);

    if (!p.backView) armAt(-12, p.armBack, true);
    legAt(-7, p.legBack, p.liftBack, true);
    legAt(7, p.legFront, p.liftFront, false);

    // horns
    for (int s = -1; s <= 1; s += 2) {
        // The factor s mirrors the horns, and the side view shifts both 2 back. They are drawn
        // before the body so that it covers their roots.
        double hx = cx + s * 9 - (p.backView ? 0 : 2), hy = cy - ry * 0.78;
        cairo_new_path(cr);
        cairo_move_to(cr, hx - 4.5, hy + 3);
        cairo_curve_to(cr, hx - 4, hy - 6, hx + s * 3, hy - 11, hx + s * 7, hy - 14);
        cairo_curve_to(cr, hx + s * 2.5, hy - 7, hx + 4, hy - 3, hx + 4.5, hy + 3);
        cairo_close_path(cr);
        fillInk(cr, kBone, ow);
    }
    // back spikes
    {
        int n = p.backView ? 4 : 3;
        for (int i = 0; i < n; ++i) {
            double a, bx, by;
            if (p.backView) {
                bx = cx;
                by = cy - ry * 0.6 + i * 8;
                a = kPi;
                cairo_new_path(cr);
                cairo_move_to(cr, bx - 4, by);
                cairo_line_to(cr, bx, by - 6);
                cairo_line_to(cr, bx + 4, by);
                cairo_close_path(cr);
            } else {
                // The angles 0.95, 1.17 and 1.39 times pi run from just below the middle of the
                // rear edge up towards the top. As cosine is negative for all three, the spikes
                // stay on the back of a figure facing right.
                a = kPi * (0.95 + i * 0.22);
                bx = cx + rx * 0.95 * std::cos(a);
                by = cy + ry * 0.95 * std::sin(a);
                double nx = std::cos(a), ny = std::sin(a);
                cairo_new_path(cr);
                // (nx, ny) points away from the centre and (-ny, nx) lies across it, giving a base
                // 9 wide and a tip 7.5 further out.
                cairo_move_to(cr, bx - ny * 4.5, by + nx * 4.5);
                cairo_line_to(cr, bx + nx * 7.5, by + ny * 7.5);
                cairo_line_to(cr, bx + ny * 4.5, by - nx * 4.5);
                cairo_close_path(cr);
            }
            fillInk(cr, pal::magenta, ow);
        }
    }
    // body
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_save(cr);
    // The lighter colour is centred up and to the left of the middle, which makes the body look
    // round.
    radial(cr, cx - 6, cy - 8, 2, rx * 1.6, lighter(pal::enemy, 0.3), pal::enemyDark);
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (p.backView) {
        // Painted after the body so that the row shows on its back. Only the starting height
        // follows squash; the spacing of 8 is fixed.
        for (int i = 0; i < 4; ++i) {
            double by = cy - ry * 0.55 + i * 8;
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 4, by + 2);
            cairo_line_to(cr, cx, by - 5);
            cairo_line_to(cr, cx + 4, by + 2);
            cairo_close_path(cr);
            fillInk(cr, pal::magenta, ow * 0.8);
        }
    } else {
        // belly
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + 4, cy + ry * 0.35);
        cairo_scale(cr, 11, ry * 0.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        color(cr, pal::enemyBelly, 0.85);
        cairo_fill(cr);
        // eyes: yellow with red slit pupils
        struct E {
            double x, y, r;
        } eyes[2] = {{cx - 0.5, cy - ry * 0.25, 4.6}, {cx + 9.5, cy - ry * 0.28, 5.6}};
        for (const E& e : eyes) {
            cairo_new_path(cr);
            cairo_arc(cr, e.x, e.y, e.r, 0, 2 * kPi);
            fillInk(cr, pal::enemyEye, ow * 0.8);
            cairo_save(cr);
            cairo_translate(cr, e.x + 1.2, e.y + 0.5);
            // The width is fixed and the height follows the eye, 3.45 for the smaller and 4.2 for
            // the larger, which keeps both pupils narrow slits.
            cairo_scale(cr, 1.3, e.r * 0.75);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            color(cr, hex(0xc0102a));
            cairo_fill(cr);
        }
        // angry brow over both eyes
        cairo_new_path(cr);
        // The middle point is the lowest, about 7 above the centre at squash 1 against 11.5 and
        // 12.2 at the ends, so the line dips into a frown.
        cairo_move_to(cr, cx - 6.5, cy - ry * 0.62);
        cairo_line_to(cr, cx + 5, cy - ry * 0.38);
        cairo_line_to(cr, cx + 15.5, cy - ry * 0.66);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 3.4);
        cairo_stroke(cr);
        // mouth with fangs
        double mx = cx + 5, my = cy + ry * 0.3;
        cairo_new_path(cr);
        if (p.mouth == 1) {
            cairo_move_to(cr, mx - 8, my - 2);
            cairo_curve_to(cr, mx - 6, my + 9, mx + 7, my + 9, mx + 10, my - 3);
            cairo_close_path(cr);
        } else {
            cairo_move_to(cr, mx - 8, my - 1);
            cairo_curve_to(cr, mx - 4, my + 5, mx + 6, my + 5, mx + 10, my - 2.5);
            cairo_close_path(cr);
        }
        fillInk(cr, hex(0x6a0f24), ow * 0.8);
        for (int i = 0; i < 4; ++i) {
            double tx = mx - 5.5 + i * 4.2;
            // The upper lip rises towards the front, so the first tooth starts at my - 1.0, the
            // middle two at my - 1.6 and the last at my - 2.4. The first and last are the fangs,
            // 4.2 long instead of 3.
            double ty = my - 1.6 - (i == 3 ? 0.8 : 0) + (i == 0 ? 0.6 : 0);
            cairo_new_path(cr);
            cairo_move_to(cr, tx - 1.8, ty);
            cairo_line_to(cr, tx, ty + (i % 3 == 0 ? 4.2 : 3));
            cairo_line_to(cr, tx + 1.8, ty);
            cairo_close_path(cr);
            color(cr, pal::white);
            cairo_fill(cr);
        }
    }
    // Arms in front of the body come last. From behind neither arm is the far one, so both get the
    // lighter colour and frontSide is not used.
    if (p.backView) {
        armAt(-13, p.armBack, false);
        armAt(13, p.armFront, false);
    } else {
        armAt(p.frontSide, p.armFront, false);
    }
    // The first restore ends the tilt, the second gives the caller back its line joins and caps.
    cairo_restore(cr);
    cairo_restore(cr);
}

}  // namespace art
