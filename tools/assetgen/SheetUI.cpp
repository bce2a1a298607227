// Every button, panel and icon of the menus, popups, store and in-level HUD.
//
// Pixel sizes follow the scales the screens draw them at, so each lands at a
// sensible size in design units (HUD buttons all share the pause button's width).
#include <cmath>

#include "Art.h"

namespace art {

namespace {

// Pictures scale with these sizes: roundButton derives the disc, rim and icon box from the number
// passed, and the icons work in fractions of that box.
constexpr int kHud = 160;    // every HUD button: shown 40-70 units wide
constexpr int kTitle = 190;  // title and level-selection round buttons at scale 0.3: 57 units
constexpr int kPopup = 150;  // popup buttons at scale 0.6: 90 units
constexpr int kSwitch = 200; // sound, music and help switches at 0.3 and 0.5

// White icon face with an ink outline: the look of every pictogram.
void inkWhite(cairo_t* cr, double lw, RGB fill = pal::white) { fillInk(cr, fill, lw); }

// ---- pictograms, each centred on (cx, cy) within a box of size s ------------------

void iconPlay(cairo_t* cr, double cx, double cy, double s, RGB fill = pal::white) {
    cairo_new_path(cr);
    // Reaches 0.28 s to the left but 0.38 s to the right, because a triangle's weight lies near
    // its flat side; its centroid ends up 0.06 s left of cx.
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.36);
    cairo_line_to(cr, cx + s * 0.38, cy);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.36);
    cairo_close_path(cr);
    inkWhite(cr, s * 0.08, fill);
}

// Both bars are put in the path before the single fill and outline, which relies on roundRect
// adding to the current path. They span 0.08 to 0.3 s on either side of cx.
void iconPause(cairo_t* cr, double cx, double cy, double s) {
    roundRect(cr, cx - s * 0.3, cy - s * 0.34, s * 0.22, s * 0.68, s * 0.06);
    roundRect(cr, cx + s * 0.08, cy - s * 0.34, s * 0.22, s * 0.68, s * 0.06);
    inkWhite(cr, s * 0.07);
}

void iconGear(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    int teeth = 8;
    double ro = s * 0.42, ri = s * 0.32;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * kPi / (teeth * 4);
        // Four points per tooth, two on the outer radius and then two on the inner, give 32 points
        // 11.25 degrees apart. For s 100 the radii are 42 and 32.
        double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
        double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // Starts the hole as its own sub-path; otherwise Cairo would join the outline to the arc with
    // a line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, s * 0.14, 2 * kPi, 0);
    // Even-odd filling leaves the inner circle open, so the button shows through. The rule is part
    // of the context's state, so it is put back to winding for the shapes drawn next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    inkWhite(cr, s * 0.06);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void iconStar(cairo_t* cr, double cx, double cy, double s, RGB fill = pal::white) {
    star(cr, cx, cy + s * 0.03, s * 0.46, s * 0.2, 5);
    inkWhite(cr, s * 0.07, fill);
}

void iconTrophy(cairo_t* cr, double cx, double cy, double s) {
    double lw = s * 0.06;
    // handles
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * s * 0.26, cy - s * 0.16, s * 0.13, 0, 2 * kPi);
        // Open lines in these icons get their outline this way: a wide ink stroke, then a narrower
        // white one on the same path. Here 0.11 and 0.05 s leave 0.03 s of ink on each side. The
        // handles come first so that the cup covers their inner halves.
        color(cr, pal::ink);
        cairo_set_line_width(cr, s * 0.11);
        cairo_stroke_preserve(cr);
        color(cr, pal::white);
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.26, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.26, cy - s * 0.34);
    cairo_curve_to(cr, cx + s * 0.26, cy + s * 0.02, cx + s * 0.12, cy + s * 0.1, cx + s * 0.05, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.24);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.24);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.1, cx - s * 0.26, cy + s * 0.02, cx - s * 0.26, cy - s * 0.34);
    cairo_close_path(cr);
    inkWhite(cr, lw);
    star(cr, cx, cy - s * 0.14, s * 0.12, s * 0.05, 5);
    color(cr, pal::gold);
    cairo_fill(cr);
}

void iconPower(cairo_t* cr, double cx, double cy, double s) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        // Leaves a gap of 1.2 radians centred at the top for the vertical bar. Angles grow
        // clockwise on screen because y points down, so -pi / 2 is straight up.
        cairo_arc(cr, cx, cy + s * 0.04, s * 0.3, -kPi / 2 + 0.6, -kPi / 2 - 0.6 + 2 * kPi);
        cairo_move_to(cr, cx, cy - s * 0.4);
        cairo_line_to(cr, cx, cy - s * 0.02);
        color(cr, pass == 0 ? pal::ink : pal::white);
        cairo_set_line_width(cr, pass == 0 ? s * 0.2 : s * 0.1);
        cairo_stroke(cr);
    }
}

void iconArrow(cairo_t* cr, double cx, double cy, double s, double angle) {
    // a fat arrow pointing along angle (0 = right)
    cairo_save(cr);
    // Draws the arrow pointing right around the origin and turns it: pi / 2 points down, pi points
    // left. Rotation leaves the outline's width unchanged, so it can be stroked before the
    // restore.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.4, 0);
    cairo_line_to(cr, s * 0.02, -s * 0.36);
    cairo_line_to(cr, s * 0.02, -s * 0.15);
    cairo_line_to(cr, -s * 0.38, -s * 0.15);
    cairo_line_to(cr, -s * 0.38, s * 0.15);
    cairo_line_to(cr, s * 0.02, s * 0.15);
    cairo_line_to(cr, s * 0.02, s * 0.36);
    cairo_close_path(cr);
    inkWhite(cr, s * 0.07);
    cairo_restore(cr);
}

void iconCart(cairo_t* cr, double cx, double cy, double s) {
    double lw = s * 0.06;
    cairo_new_path(cr);
    // One open line makes the handle and the chassis. Its slanted part runs along the basket's
    // left edge, so the two must be moved together.
    cairo_move_to(cr, cx - s * 0.44, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.18, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.12);
    color(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.14);
    cairo_stroke_preserve(cr);
    color(cr, pal::white);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.27, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.33, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.19, cy + s * 0.06);
    cairo_close_path(cr);
    inkWhite(cr, lw);
    for (double wx : {-0.12, 0.24}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * wx, cy + s * 0.28, s * 0.08, 0, 2 * kPi);
        inkWhite(cr, lw);
    }
}

void iconHouse(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.36);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.36);
    // The outline dips into the wall here, 0.16 s wide, so the doorway is a notch where the
    // button's colour shows rather than a shape of its own.
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.3, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.42, cy - s * 0.02);
    cairo_close_path(cr);
    inkWhite(cr, s * 0.07);
}

void iconReplay(cairo_t* cr, double cx, double cy, double s) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        // Sweeps 306 degrees clockwise from the upper right and leaves a gap of 54 degrees near
        // the top.
        cairo_arc(cr, cx, cy, s * 0.28, -kPi * 0.25, kPi * 1.45);
        color(cr, pass == 0 ? pal::ink : pal::white);
        cairo_set_line_width(cr, pass == 0 ? s * 0.22 : s * 0.1);
        // Butt caps stop exactly at the arc's ends; round ones would reach into the gap by half
        // the stroke width.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The same angle as the arc's start. The head sits there with its tip to the left, pointing
    // into the gap, and covers the flat end of the stroke.
    double a = -kPi * 0.25;
    double ax = cx + std::cos(a) * s * 0.28, ay = cy + std::sin(a) * s * 0.28;
    cairo_new_path(cr);
    cairo_move_to(cr, ax - s * 0.2, ay - s * 0.02);
    cairo_line_to(cr, ax + s * 0.12, ay - s * 0.2);
    cairo_line_to(cr, ax + s * 0.12, ay + s * 0.16);
    cairo_close_path(cr);
    inkWhite(cr, s * 0.06);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool waves) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.38, cy - s * 0.12);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.12);
    cairo_line_to(cr, cx + s * 0.04, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.04, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.38, cy + s * 0.12);
    cairo_close_path(cr);
    inkWhite(cr, s * 0.07);
    if (waves) {
        for (int k = 0; k < 2; ++k) {
            for (int pass = 0; pass < 2; ++pass) {
                cairo_new_path(cr);
                // For k 0 and 1 the radii are 0.2 and 0.36 s. With ink 0.13 s wide the first band
                // ends at 0.265 s and the second begins at 0.295 s, so the later ink does not
                // touch the earlier wave.
                cairo_arc(cr, cx + s * 0.04, cy, s * (0.2 + k * 0.16), -0.8, 0.8);
                color(cr, pass == 0 ? pal::ink : pal::white);
                cairo_set_line_width(cr, pass == 0 ? s * 0.13 : s * 0.06);
                cairo_stroke(cr);
            }
        }
    }
}

void iconNote(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // two beamed notes
    cairo_move_to(cr, cx - s * 0.16, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.16, cy - s * 0.26);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.12);
    color(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.14);
    cairo_stroke_preserve(cr);
    color(cr, pal::white);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    // The heads are centred a little to the left of the stems' lower ends, so each stem meets the
    // right side of its head. They are drawn last to cover the stroke ends.
    for (auto [x, y] : {std::pair{-0.25, 0.24}, std::pair{0.21, 0.14}}) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, cx + s * x, cy + s * y);
        cairo_rotate(cr, -0.4);
        cairo_scale(cr, s * 0.13, s * 0.1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Restored before the outline is drawn, since the unequal scale would make its width
        // uneven.
        cairo_restore(cr);
        inkWhite(cr, s * 0.06);
    }
}

// Has to be called after the icon it strikes out, as it paints over it.
void offStroke(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.38, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.38);
    color(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.2);
    cairo_stroke_preserve(cr);
    color(cr, pal::red);
    cairo_set_line_width(cr, s * 0.11);
    cairo_stroke(cr);
}

void iconX(cairo_t* cr, double cx, double cy, double s) {
    // All ink goes down before any white. If the bars were outlined one after the other, the
    // second bar's ink would cut across the first bar's white.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.26, cy - s * 0.26);
        cairo_line_to(cr, cx + s * 0.26, cy + s * 0.26);
        cairo_move_to(cr, cx + s * 0.26, cy - s * 0.26);
        cairo_line_to(cr, cx - s * 0.26, cy + s * 0.26);
        color(cr, pass == 0 ? pal::ink : pal::white);
        cairo_set_line_width(cr, pass == 0 ? s * 0.26 : s * 0.14);
        cairo_stroke(cr);
    }
}

void iconMagnifier(cairo_t* cr, double cx, double cy, double s) {
    // The handle is drawn first so that the lens overlaps its near end.
    limb(cr, cx + s * 0.12, cy + s * 0.12, cx + s * 0.36, cy + s * 0.36, s * 0.12, pal::white, s * 0.06);
    cairo_new_path(cr);
    cairo_arc(cr, cx - s * 0.08, cy - s * 0.08, s * 0.26, 0, 2 * kPi);
    fillInk(cr, hex(0xcff2ff), s * 0.07);
    cairo_new_path(cr);
    cairo_arc(cr, cx - s * 0.08, cy - s * 0.08, s * 0.26, 0, 2 * kPi);
    color(cr, pal::white);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
    // plus and minus: zoom in and out
    cairo_move_to(cr, cx - s * 0.2, cy - s * 0.08);
    cairo_line_to(cr, cx + s * 0.04, cy - s * 0.08);
    cairo_move_to(cr, cx - s * 0.08, cy - s * 0.2);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.04);
    color(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
}

void iconQuestion(cairo_t* cr, double cx, double cy, double s) {
    text(cr, "?", cx, cy, s * 0.85, pal::white, s * 0.05, pal::ink, "Comfortaa");
}

void iconVideo(cairo_t* cr, double cx, double cy, double s) {
    roundRect(cr, cx - s * 0.42, cy - s * 0.26, s * 0.6, s * 0.52, s * 0.1);
    inkWhite(cr, s * 0.07);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + s * 0.18, cy - s * 0.06);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.22);
    cairo_line_to(cr, cx + s * 0.18, cy + s * 0.06);
    cairo_close_path(cr);
    inkWhite(cr, s * 0.07);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.2, cy - s * 0.13);
    cairo_line_to(cr, cx + s * 0.03, cy);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.13);
    cairo_close_path(cr);
    color(cr, pal::red);
    cairo_fill(cr);
}

void iconHeart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.36);
    // The two curves mirror each other about cx, from the lower tip to the dip at cy - 0.16 s and
    // back, so edit them as a pair.
    cairo_curve_to(cr, cx - s * 0.5, cy + s * 0.02, cx - s * 0.42, cy - s * 0.42, cx, cy - s * 0.16);
    cairo_curve_to(cr, cx + s * 0.42, cy - s * 0.42, cx + s * 0.5, cy + s * 0.02, cx, cy + s * 0.36);
    cairo_close_path(cr);
    inkWhite(cr, s * 0.07, pal::red);
    sparkle(cr, cx - s * 0.18, cy - s * 0.12, s * 0.1);
}

void iconLock(cairo_t* cr, double cx, double cy, double s) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - s * 0.1, s * 0.17, kPi, 2 * kPi);
        cairo_line_to(cr, cx + s * 0.17, cy + s * 0.02);
        cairo_move_to(cr, cx - s * 0.17, cy - s * 0.1);
        cairo_line_to(cr, cx - s * 0.17, cy + s * 0.02);
        color(cr, pass == 0 ? pal::ink : pal::steel);
        cairo_set_line_width(cr, pass == 0 ? s * 0.14 : s * 0.07);
        cairo_stroke(cr);
    }
    // The shackle's legs run down to cy + 0.02 s while the body starts at cy - 0.04 s, so the body
    // painted here hides their open ends.
    roundRect(cr, cx - s * 0.28, cy - s * 0.04, s * 0.56, s * 0.42, s * 0.07);
    cairo_save(cr);
    vgrad(cr, cy - s * 0.04, cy + s * 0.38, pal::goldLight, pal::goldDark);
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + s * 0.13, s * 0.05, 0, 2 * kPi);
    // The restore has dropped the gradient and the ink colour, so the keyhole sets its colour
    // anew; the slot below it then reuses that colour.
    color(cr, pal::ink);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy + s * 0.13);
    cairo_line_to(cr, cx, cy + s * 0.26);
    cairo_set_line_width(cr, s * 0.045);
    cairo_stroke(cr);
}

// A round button with a pictogram.
void roundButton(Sheet& s, const std::string& name, int size, RGB base, const std::function<void(cairo_t*, double, double, double)>& icon) {
    // Everything follows from size. For 160 the disc has radius 73.6 around (80, 76.8), and the
    // icon gets the centre (80, 73.6) and a box of 89.6. The callback receives only its centre and
    // box, not the frame size.
    s.add(name, size, size, [size, base, icon](cairo_t* cr) {
        double r = size * 0.46;
        discButton(cr, size / 2.0, size / 2.0 - size * 0.02, r, base, size * 0.05);
        icon(cr, size / 2.0, size / 2.0 - size * 0.04, size * 0.56);
    });
}

// A pill button w x h; `draw` fills in the face.
void pillButton(Sheet& s, const std::string& name, int w, int h, RGB base, const std::function<void(cairo_t*)>& face) {
    s.add(name, w, h, [w, h, base, face](cairo_t* cr) {
        // The rim is 7 percent of the shorter side: 10.5 for a 300 x 150 button, whose body is
        // then 133.2 high and centred at y 69.75. face draws in plain frame pixels, so callers
        // place their content a few pixels above h / 2.
        double rim = std::min(w, h) * 0.07;
        buttonBody(cr, rim * 0.3, rim * 0.3, w - rim * 0.9, h - rim * 1.6, (h - rim * 1.6) * 0.42, base, rim);
        face(cr);
    });
}

// Paints four nested rounded rectangles from the outside in: ink edge, frame, dark line, face.
// Each covers all but a border of the one before, so the order matters. The radius shrinks with
// the inset to keep the corners in line, and r must stay above 2 * rim: with r 40 and rim 8 the
// face has radius 24 and starts 20.8 pixels in.
void panel(cairo_t* cr, double w, double h, double r, double rim, RGB face, RGB frame) {
    roundRect(cr, rim * 0.5, rim * 0.5, w - rim, h - rim, r);
    color(cr, pal::ink);
    cairo_fill(cr);
    roundRect(cr, rim * 1.2, rim * 1.2, w - rim * 2.4, h - rim * 2.4, r - rim * 0.7);
    vgrad(cr, 0, h, lighter(frame, 0.2), frame);
    cairo_fill(cr);
    roundRect(cr, rim * 2.2, rim * 2.2, w - rim * 4.4, h - rim * 4.4, r - rim * 1.7);
    color(cr, pal::ink, 0.8);
    cairo_fill(cr);
    roundRect(cr, rim * 2.6, rim * 2.6, w - rim * 5.2, h - rim * 5.2, r - rim * 2);
    vgrad(cr, rim * 2.6, h - rim * 2.6, lighter(face, 0.4), face);
    cairo_fill(cr);
}

// The pad arrows: a rounded arrowhead pointing outward, kept inside its wedge of the pad.
void padArrow(cairo_t* cr, double angle, bool lit) {
    cairo_save(cr);
    // Turns about the middle of the 160 x 160 frame, so one shape drawn pointing right serves all
    // four directions. Gradient and highlight are set under the same rotation and turn with it.
    cairo_translate(cr, 80, 80);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -80, -80);
    cairo_new_path(cr);
    cairo_move_to(cr, 150, 80);
    cairo_line_to(cr, 62, 30);
    cairo_curve_to(cr, 52, 25, 48, 32, 50, 42);
    cairo_line_to(cr, 56, 80);
    cairo_line_to(cr, 50, 118);
    cairo_curve_to(cr, 48, 128, 52, 135, 62, 130);
    cairo_close_path(cr);
    RGB face = lit ? pal::gold : hex(0xe8f1ff);
    if (lit) {
        cairo_save(cr);
        // A halo: the 20 pixel stroke is laid before the fill, which covers its inner half, and
        // 6.5 pixels stay visible beyond the ink line. The path survives both the stroke and the
        // restore, so the fill below still finds it.
        color(cr, pal::goldLight, 0.55);
        cairo_set_line_width(cr, 20);
        cairo_stroke_preserve(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(50, 0, 150, 0);
    RGB a = lighter(face, 0.4), b = lit ? pal::orange : hex(0x9fb8dc);
    cairo_pattern_add_color_stop_rgb(g, 0, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, a.r, a.g, a.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to the source, so only this function's reference is
    // dropped here.
    cairo_pattern_destroy(g);
    color(cr, pal::ink);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 66, 42);
    cairo_line_to(cr, 130, 78);
    color(cr, pal::white, 0.6);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// dir mirrors the layout. For s 100 and a centre at 0 the brick covers x -8 to 36 when digging
// right and -36 to 8 when digging left, from y 6 to 50. The arrow sits above on the opposite side
// and points down at it.
void digIcon(cairo_t* cr, double cx, double cy, double s, bool left) {
    // a brick below, an arrow pointing at it diagonally, a shovel
    double dir = left ? -1 : 1;
    cairo_save(cr);
    cairo_translate(cr, cx + dir * s * 0.14 - s * 0.22, cy + s * 0.06);
    drawBrickWall(cr, 1, s * 0.44);
    cairo_restore(cr);
    cairo_rectangle(cr, cx + dir * s * 0.14 - s * 0.22, cy + s * 0.06, s * 0.44, s * 0.44);
    color(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    iconArrow(cr, cx - dir * s * 0.16, cy - s * 0.18, s * 0.56, left ? kPi * 0.75 : kPi * 0.25);
}

}  // namespace

// Adds the frames screen by screen. The order matters to the layout only between frames of equal
// size, since pack sorts the rest. The strings are the keys under which write lists the frames in
// GameUI.plist, so renaming one changes what a lookup must ask for.
Sheet buildGameUI() {
    Sheet s("GameUI");
    // ---- the in-level HUD ---------------------------------------------------------
    roundButton(s, "PauseButton.png", kHud, pal::orange, [](cairo_t* cr, double x, double y, double z) { iconPause(cr, x, y, z); });
    roundButton(s, "btn_zoom.png", kHud, pal::blue, [](cairo_t* cr, double x, double y, double z) { iconMagnifier(cr, x, y, z * 1.1); });
    roundButton(s, "btn_dig_left.png", kHud, pal::green, [](cairo_t* cr, double x, double y, double z) { digIcon(cr, x, y, z * 1.15, true); });
    roundButton(s, "btn_dig_right.png", kHud, pal::green, [](cairo_t* cr, double x, double y, double z) { digIcon(cr, x, y, z * 1.15, false); });
    roundButton(s, "btn_coffin.png", kHud, pal::purple, [](cairo_t* cr, double x, double y, double z) {
        drawCoffin(cr, x - z * 0.3, y - z * 0.42, z * 0.6, z * 0.84, false, z * 0.05);
    });
    roundButton(s, "btn_drill.png", kHud, pal::teal, [](cairo_t* cr, double x, double y, double z) {
        drawDrill(cr, x, y - z * 0.02, z * 0.95, -0.7, z * 0.05, 0.2);
    });
    s.add("labelBg.png", 120, 60, [](cairo_t* cr) {
        roundRect(cr, 2, 2, 116, 56, 26);
        fillInk(cr, pal::cream, 3);
    });
    // ---- the direction pad --------------------------------------------------------
    s.add("FourButtonBg.png", 384, 384, [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_arc(cr, 192, 192, 186, 0, 2 * kPi);
        radial(cr, 192, 170, 20, 190, hex(0x5b6c94), hex(0x2c3552));
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 192, 192, 170, 0, 2 * kPi);
        color(cr, pal::white, 0.25);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // grooves between the four directions
        for (int k = 0; k < 4; ++k) {
            // The grooves lie on the diagonals, from 40 to 165 pixels out, between the hub of
            // radius 30 and the ring of radius 170. All four form one path, stroked once after the
            // loop.
            double a = kPi / 4 + k * kPi / 2;
            cairo_move_to(cr, 192 + std::cos(a) * 40, 192 + std::sin(a) * 40);
            cairo_line_to(cr, 192 + std::cos(a) * 165, 192 + std::sin(a) * 165);
        }
        color(cr, pal::ink, 0.4);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 192, 192, 30, 0, 2 * kPi);
        fillInk(cr, hex(0x45537a), 5);
    });
    // The order matters: entry k is drawn at k * 90 degrees, clockwise because y points down. Each
    // direction yields two frames, such as button_right.png and button_right_on.png.
    const char* dirs[4] = {"right", "down", "left", "up"};
    for (int k = 0; k < 4; ++k) {
        for (int lit = 0; lit < 2; ++lit) {
            std::string name = std::string("button_") + dirs[k] + (lit ? "_on" : "") + ".png";
            s.add(name, 160, 160, [k, lit](cairo_t* cr) { padArrow(cr, k * kPi / 2, lit != 0); });
        }
    }
    // ---- the title menu ------------------------------------------------------------
    pillButton(s, "button_play.png", 300, 150, pal::green, [](cairo_t* cr) {
        // shown at (0.8, 0.6): drawn wider so the text keeps its shape on screen
        cairo_save(cr);
        cairo_translate(cr, 150, 66);
        // The label is squeezed to 0.75 here; shown at 0.8 across it ends at 0.75 * 0.8 = 0.6, the
        // same as its height.
        cairo_scale(cr, 0.75, 1.0);
        iconPlay(cr, -110, 0, 74);
        text(cr, "PLAY", 36, 2, 62, pal::white, 5, pal::ink);
        cairo_restore(cr);
    });
    roundButton(s, "btn_exit_game.png", kTitle, pal::red, [](cairo_t* cr, double x, double y, double z) { iconPower(cr, x, y, z); });
    roundButton(s, "btn_setting.png", kTitle, pal::blue, [](cairo_t* cr, double x, double y, double z) { iconGear(cr, x, y, z); });
    roundButton(s, "btn_rateGame.png", kTitle, pal::orange, [](cairo_t* cr, double x, double y, double z) { iconStar(cr, x, y, z, pal::goldLight); });
    roundButton(s, "btn_leaderBoard.png", kTitle, pal::purple, [](cairo_t* cr, double x, double y, double z) { iconTrophy(cr, x, y, z); });
    // ---- level selection -------------------------------------------------------------
    roundButton(s, "btn_back.png", kTitle, pal::orange, [](cairo_t* cr, double x, double y, double z) { iconArrow(cr, x, y, z, kPi); });
    roundButton(s, "btn_store.png", kTitle, pal::teal, [](cairo_t* cr, double x, double y, double z) { iconCart(cr, x, y, z); });
    pillButton(s, "button_playnow.png", 400, 190, pal::green, [](cairo_t* cr) {
        // shown at (0.2, 0.3): squeezed horizontally on screen, so drawn 1.5 times wider
        cairo_save(cr);
        cairo_translate(cr, 200, 82);
        // 1.5 * 0.2 equals the 0.3 used for the height, so the label shows undistorted.
        cairo_scale(cr, 1.5, 1.0);
        iconPlay(cr, -74, 0, 80);
        text(cr, "PLAY", 22, 3, 60, pal::white, 5, pal::ink);
        cairo_restore(cr);
    });
    auto levelBadge = [](cairo_t* cr, RGB face, RGB rim, bool glow) {
        // The glow lies beneath everything else, so it shows only as a border around the badge.
        if (glow) {
            roundRect(cr, 2, 2, 96, 96, 24);
            color(cr, pal::goldLight, 0.8);
            cairo_fill(cr);
        }
        // The shadow sits 1 pixel right of the badge and 3 below it, so just a sliver stays
        // visible once the badge is painted over it.
        roundRect(cr, 7, 8, 86, 86, 20);
        color(cr, pal::ink, 0.4);
        cairo_fill(cr);
        roundRect(cr, 6, 5, 86, 86, 20);
        fillInk(cr, rim, 5);
        roundRect(cr, 15, 13, 68, 68, 14);
        vgrad(cr, 13, 81, lighter(face, 0.5), face);
        cairo_fill(cr);
        roundRect(cr, 20, 17, 58, 22, 10);
        color(cr, pal::white, 0.4);
        cairo_fill(cr);
    };
    s.add("LevelUnlocked.png", 100, 100, [levelBadge](cairo_t* cr) { levelBadge(cr, hex(0xffe38a), pal::orange, false); });
    s.add("LevelSelect.png", 100, 100, [levelBadge](cairo_t* cr) { levelBadge(cr, pal::white, pal::gold, true); });
    s.add("LevelLock.png", 100, 100, [levelBadge](cairo_t* cr) {
        levelBadge(cr, hex(0xa9b0c0), pal::grayDark, false);
        iconLock(cr, 49, 50, 72);
    });
    s.add("item_on.png", 24, 24, [](cairo_t* cr) {
        cairo_arc(cr, 12, 12, 10, 0, 2 * kPi);
        fillInk(cr, pal::gold, 2.5);
    });
    s.add("item_off.png", 24, 24, [](cairo_t* cr) {
        cairo_arc(cr, 12, 12, 10, 0, 2 * kPi);
        fillInk(cr, pal::gray, 2.5);
    });
    for (int i = 1; i <= 6; ++i) {
        s.add("currentLevelIndicator" + std::to_string(i) + ".png", 40, 48, [i](cairo_t* cr) {
            // bounces over the current level: up quickly, a hang at the top, down onto it
            const double lift[6] = {0, 3, 5.5, 6.5, 4.5, 1.5};
            // y goes from 13 at rest to 6.5 in frame 4. That moves the arrow's top edge from 7 to
            // 0.5 and its tip from 47 to 40.5, which uses up the 48 pixel height and leaves no
            // room for a larger lift.
            double y = 13 - lift[i - 1];
            cairo_new_path(cr);
            cairo_move_to(cr, 20, y + 34);
            cairo_line_to(cr, 36, y + 14);
            cairo_line_to(cr, 27, y + 14);
            cairo_line_to(cr, 27, y - 6);
            cairo_line_to(cr, 13, y - 6);
            cairo_line_to(cr, 13, y + 14);
            cairo_line_to(cr, 4, y + 14);
            cairo_close_path(cr);
            cairo_save(cr);
            vgrad(cr, y - 6, y + 34, pal::goldLight, pal::red);
            cairo_fill_preserve(cr);
            color(cr, pal::ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_restore(cr);
        });
    }
    // ---- popups ------------------------------------------------------------------------
    roundButton(s, "menu_table.png", kPopup, pal::orange, [](cairo_t* cr, double x, double y, double z) { iconHouse(cr, x, y, z); });
    roundButton(s, "replay.png", kPopup, pal::blue, [](cairo_t* cr, double x, double y, double z) { iconReplay(cr, x, y, z); });
    // Pushed right by 0.04 z on top of the icon's own offset, which brings the triangle's centroid
    // to within 0.02 z of the middle.
    roundButton(s, "resume_play.png", kPopup, pal::green, [](cairo_t* cr, double x, double y, double z) { iconPlay(cr, x + z * 0.04, y, z); });
    roundButton(s, "pause_sound.png", kSwitch, pal::blue, [](cairo_t* cr, double x, double y, double z) { iconSpeaker(cr, x, y, z, true); });
    // The off state keeps the size and icon of pause_sound.png, so the two can be swapped in
    // place; grey and the slash, drawn last, mark it. pause_music_off.png follows the same
    // pattern.
    roundButton(s, "pause_sound_off.png", kSwitch, pal::gray, [](cairo_t* cr, double x, double y, double z) {
        iconSpeaker(cr, x, y, z, true);
        offStroke(cr, x, y, z);
    });
    roundButton(s, "pause_music.png", kSwitch, pal::purple, [](cairo_t* cr, double x, double y, double z) { iconNote(cr, x, y, z); });
    roundButton(s, "pause_music_off.png", kSwitch, pal::gray, [](cairo_t* cr, double x, double y, double z) {
        iconNote(cr, x, y, z);
        offStroke(cr, x, y, z);
    });
    roundButton(s, "btn_help.png", kSwitch, pal::teal, [](cairo_t* cr, double x, double y, double z) { iconQuestion(cr, x, y, z); });
    // blank wide button: its label (Yes, No, Update) is set by the game
    pillButton(s, "btn_bg.png", 400, 168, pal::gold, [](cairo_t*) {});
    roundButton(s, "btn_cancel .png", 160, pal::red, [](cairo_t* cr, double x, double y, double z) { iconX(cr, x, y, z); });
    pillButton(s, "btn_livesRewarded.png", 300, 130, pal::green, [](cairo_t* cr) {
        iconVideo(cr, 105, 58, 80);
        iconHeart(cr, 200, 58, 70);
        text(cr, "+", 158, 56, 44, pal::white, 4);
    });
    // ---- the store ---------------------------------------------------------------------
    s.add("GoldLabelFrame.png", 270, 90, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 264, 84, 40);
        fillInk(cr, hex(0x5a2f1a), 5);
        // The coin takes the left end of this dark inset, up to x 79, and the rest stays blank.
        roundRect(cr, 14, 12, 244, 66, 32);
        color(cr, hex(0x2e1a12));
        cairo_fill(cr);
        drawCoin(cr, 45, 45, 34, 4);
    });
    roundButton(s, "btn_getMoreGold.png", kTitle, pal::green, [](cairo_t* cr, double x, double y, double z) {
        drawCoin(cr, x - z * 0.06, y + z * 0.04, z * 0.36, z * 0.05);
        cairo_new_path(cr);
        cairo_arc(cr, x + z * 0.28, y - z * 0.26, z * 0.17, 0, 2 * kPi);
        fillInk(cr, pal::white, z * 0.05);
        // Two crossed bars make the plus. Both share the white disc's centre: 0.18 + 0.1 = 0.28 z
        // across, and 0.29 - 0.03 = 0.36 - 0.1 = 0.26 z up. They go into one path and are filled
        // together.
        roundRect(cr, x + z * 0.18, y - z * 0.29, z * 0.2, z * 0.06, z * 0.02);
        roundRect(cr, x + z * 0.25, y - z * 0.36, z * 0.06, z * 0.2, z * 0.02);
        color(cr, pal::greenDark);
        cairo_fill(cr);
    });
    // Width and height are passed twice because panel sees only the context; they must match the
    // size given to add.
    s.add("StoreContainerBg.png", 780, 370, [](cairo_t* cr) { panel(cr, 780, 370, 40, 8, pal::cream, pal::wood); });
    s.add("MeassageBg.png", 420, 420, [](cairo_t* cr) {
        roundRect(cr, 6, 6, 408, 408, 30);
        fillInk(cr, hex(0xfffbea), 6);
        // Ruled lines at y 90, 130 and so on down to 370, gathered into one path and stroked once.
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(cr, 40, 90 + i * 40);
            cairo_line_to(cr, 380, 90 + i * 40);
        }
        color(cr, hex(0xc9dff5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    s.add("puBg.png", 240, 320, [](cairo_t* cr) {
        // The shadow is the card's shape moved 3 right and 7 down. It ends at 236 and 316 in a 240
        // x 320 frame, so it is not cut off.
        roundRect(cr, 8, 12, 228, 304, 34);
        color(cr, pal::ink, 0.35);
        cairo_fill(cr);
        roundRect(cr, 5, 5, 228, 304, 34);
        fillInk(cr, pal::orange, 8);
        roundRect(cr, 22, 22, 194, 270, 22);
        vgrad(cr, 22, 292, pal::white, hex(0xffe7b0));
        cairo_fill(cr);
    });
    s.add("puSelected.png", 320, 216, [](cairo_t* cr) {
        // shown at (0.25, 0.5): drawn twice as wide so the frame is even on screen
        cairo_scale(cr, 2.0, 1.0);
        // Coordinates are in a 160 x 216 space from here on. The strokes stretch as well: 12
        // becomes 24 pixels on the upright sides, which at 0.25 shows as 6 units, the same as 12
        // at 0.5 on the level sides. The rectangle is inset by 6, half the wide stroke, so its
        // outer edge just meets the frame.
        roundRect(cr, 6, 6, 148, 204, 18);
        color(cr, pal::goldLight, 0.6);
        cairo_set_line_width(cr, 12);
        cairo_stroke_preserve(cr);
        color(cr, pal::gold);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    s.add("PuPriceBg.png", 400, 200, [](cairo_t* cr) {
        roundRect(cr, 10, 10, 380, 180, 60);
        fillInk(cr, pal::red, 10);
        roundRect(cr, 30, 24, 340, 50, 25);
        color(cr, pal::white, 0.25);
        cairo_fill(cr);
    });
    s.add("PowerUpSummaryBg.png", 400, 100, [](cairo_t* cr) {
        roundRect(cr, 4, 4, 392, 92, 30);
        color(cr, pal::white, 0.75);
        // Keeps the path so the border follows the same rectangle. The fill lets a quarter of the
        // background through, and the border then covers its edge.
        cairo_fill_preserve(cr);
        color(cr, pal::wood);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    // ---- notices ---------------------------------------------------------------------
    s.add("NotificationBg.png", 600, 240, [](cairo_t* cr) { panel(cr, 600, 240, 44, 7, pal::cream, pal::blue); });
    // Built like btn_livesRewarded.png: the content sits at y 55 of 125 because the pill's body is
    // centred at about 58, not at 62.5.
    pillButton(s, "btn_viewAd.png", 250, 125, pal::green, [](cairo_t* cr) {
        iconVideo(cr, 80, 55, 72);
        drawCoin(cr, 172, 55, 30, 4);
    });
    return s;
}

}  // namespace art
