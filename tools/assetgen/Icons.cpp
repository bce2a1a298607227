// Drawings shared by several sheets: bricks, coins, gold, coffins, drill and shovel.
#include <cmath>

#include "Art.h"

namespace art {

namespace {
// Colours and features of one wall variant. rows divides the tile's height, and the flags switch
// on the extra passes painted over the bricks.
struct BrickLook {
    RGB base, light, dark, mortar;
    int rows;
    bool moss, crack, pebbles;
};

// Any variant outside 2 to 5 falls to the default: plain palette bricks in four rows with no
// extras.
BrickLook brickLook(int variant) {
    switch (variant) {
        case 2: return {hex(0xcc5a34), hex(0xee8652), hex(0x8f3620), pal::mortar, 4, false, true, false};
        case 3: return {hex(0xdc7440), hex(0xf7a265), hex(0xa2482a), hex(0x6a3a26), 3, true, false, false};
        case 4: return {hex(0xc24a36), hex(0xe57a5d), hex(0x862b22), hex(0x5e2620), 4, false, false, true};
        case 5: return {hex(0xe08a3e), hex(0xf9b766), hex(0xa85a26), hex(0x6e3d22), 4, false, true, true};
        default: return {pal::brick, pal::brickLight, pal::brickDark, pal::mortar, 4, false, false, false};
    }
}
}  // namespace

// Paints in layers on an 80-unit tile scaled to size: mortar over the whole square, bricks on top
// so that mortar shows in the gaps, then the variant's extras and the frame. Lengths below are
// therefore in units, not output pixels.
void drawBrickWall(cairo_t* cr, int variant, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / 80.0, size / 80.0);
    BrickLook L = brickLook(variant);
    // The seed depends on the variant alone, so a variant looks the same on each run. The draws
    // form one sequence: adding or removing one changes the values that later bricks, pebbles and
    // moss receive.
    Rng rng(1000 + variant);
    cairo_rectangle(cr, 0, 0, 80, 80);
    color(cr, L.mortar);
    cairo_fill(cr);
    double rowH = 80.0 / L.rows;
    double brickW = L.rows == 3 ? 40 : 40;
    for (int r = 0; r < L.rows; ++r) {
        double y = r * rowH;
        // Odd rows start half a brick to the left to stagger the joints, giving bricks at -20, 20
        // and 60. The loop begins outside the tile so that its left edge is covered.
        double off = (r % 2) ? -brickW / 2 : 0;
        // Variant 4 shifts by a quarter instead, so its odd rows start at -10, 30 and 70.
        if (variant == 4 && r % 2) off = -brickW / 4;
        for (double x = off; x < 80; x += brickW) {
            // Insetting by 1.6 on each side leaves 3.2 units of mortar between neighbours. With
            // four rows, a brick is 36.8 by 16.8.
            double bx = x + 1.6, by = y + 1.6, bw = brickW - 3.2, bh = rowH - 3.2;
            // Each brick is darkened by up to a quarter of the way to the dark shade, and about
            // one in four is then lightened, so the wall does not look flat.
            RGB base = mix(L.base, L.dark, rng.range(0, 0.25));
            if (rng.uni() < 0.25) base = mix(base, L.light, 0.25);
            roundRect(cr, bx, by, bw, bh, 3);
            vgrad(cr, by, by + bh, lighter(base, 0.12), darker(base, 0.05));
            cairo_fill(cr);
            // lower shadow lip and upper highlight: makes each brick a soft block
            roundRect(cr, bx, by + bh - 3.5, bw, 3.5, 1.5);
            color(cr, L.dark, 0.8);
            cairo_fill(cr);
            cairo_move_to(cr, bx + 3, by + 2.2);
            cairo_line_to(cr, bx + bw - 3, by + 2.2);
            color(cr, L.light, 0.9);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            // speckles
            for (int k = 0; k < 3; ++k) {
                // The margins keep speckles off the brick's ends, its highlight and its lower lip.
                // In a four-row wall, y falls 5 to 11.8 below the brick's top.
                double sx = bx + rng.range(4, bw - 4), sy = by + rng.range(5, bh - 5);
                cairo_new_path(cr);
                cairo_arc(cr, sx, sy, rng.range(0.7, 1.4), 0, 2 * kPi);
                color(cr, L.dark, 0.7);
                cairo_fill(cr);
            }
        }
    }
    if (L.crack) {
        cairo_move_to(cr, 52, 22);
        cairo_line_to(cr, 56, 30);
        cairo_line_to(cr, 53, 35);
        cairo_line_to(cr, 58, 42);
        color(cr, L.mortar);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    if (L.pebbles) {
        for (int k = 0; k < 4; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, rng.range(6, 74), rng.range(6, 74), 1.8, 0, 2 * kPi);
            color(cr, L.light, 0.8);
            cairo_fill(cr);
        }
    }
    if (L.moss) {
        // a few tufts of moss hanging from the top edge
        for (int k = 0; k < 5; ++k) {
            // One tuft per 16 units, moved by up to 3 either way, spreads the moss along the edge
            // without an even rhythm.
            double mx = 6 + k * 16 + rng.range(-3, 3);
            cairo_new_path(cr);
            // With y pointing down, the sweep from 0 to pi is the lower half of the circle, so the
            // tuft hangs down from the edge.
            cairo_arc(cr, mx, 1, rng.range(3.5, 5.5), 0, kPi);
            color(cr, hex(0x6cbf3a));
            cairo_fill(cr);
        }
    }
    // a thin dark frame so neighbouring tiles read as separate blocks
    cairo_rectangle(cr, 0.75, 0.75, 78.5, 78.5);
    color(cr, pal::ink, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Stacks a dark disc, a bright face, a ring, a star and a glint. Sizes and offsets are fractions
// of r so the coin scales as one, while outline is a separate width.
void drawCoin(cairo_t* cr, double cx, double cy, double r, double outline) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    color(cr, pal::goldDark);
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The smaller face is shifted up and left, so the dark rim is about 0.08 r wide on the left
    // but 0.2 r on the right, which gives the coin thickness.
    cairo_arc(cr, cx - r * 0.06, cy - r * 0.08, r * 0.86, 0, 2 * kPi);
    radial(cr, cx - r * 0.35, cy - r * 0.4, r * 0.05, r * 1.1, pal::goldLight, pal::gold);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.06, cy - r * 0.08, r * 0.64, 0, 2 * kPi);
    color(cr, pal::goldDark, 0.8);
    // The floor keeps the ring visible on small coins: r 8 would give 0.64 and is raised to 1.
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    star(cr, cx - r * 0.06, cy - r * 0.06, r * 0.46, r * 0.2, 5);
    color(cr, pal::goldDark);
    cairo_fill_preserve(cr);
    color(cr, darker(pal::goldDark, 0.2));
    cairo_set_line_width(cr, std::max(0.8, r * 0.05));
    cairo_stroke(cr);
    sparkle(cr, cx - r * 0.45, cy - r * 0.45, r * 0.38);
    cairo_restore(cr);
}

// Draws three bars over a glow in 80-unit space. shine changes nothing but the sparkle sizes, so
// it can animate a pile that stands still.
void drawGoldPile(cairo_t* cr, double size, double shine) {
    cairo_save(cr);
    double s = size / 80.0;
    cairo_scale(cr, s, s);
    // One bar is a trapezoid whose top is narrower by 0.45 h at each end, so a height of 23 cuts
    // 10.35 from both sides. The path starts fresh, and the outline goes over the fill.
    auto bar = [&](double x, double y, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + h * 0.45, y);
        cairo_line_to(cr, x + w - h * 0.45, y);
        cairo_line_to(cr, x + w, y + h);
        cairo_line_to(cr, x, y + h);
        cairo_close_path(cr);
        cairo_save(cr);
        vgrad(cr, y, y + h, pal::goldLight, pal::goldDark);
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        cairo_restore(cr);
        // top face highlight
        cairo_move_to(cr, x + h * 0.55, y + 3);
        cairo_line_to(cr, x + w - h * 0.55, y + 3);
        color(cr, pal::white, 0.8);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    };
    // a warm glow behind the pile
    cairo_new_path(cr);
    cairo_arc(cr, 40, 50, 36, 0, 2 * kPi);
    // Alpha falls from 0.55 to 0 exactly at the circle's radius of 36, so the glow has no visible
    // edge.
    radial(cr, 40, 50, 4, 36, pal::goldLight, pal::gold, 0.55, 0);
    cairo_fill(cr);
    // The two lower bars meet at x 40. The top one ends at y 53, where they begin, and is drawn
    // last so that its outline lies over theirs.
    bar(3, 53, 37, 23);
    bar(40, 53, 37, 23);
    bar(19, 30, 42, 23);
    // glint on the top bar and sparkles around the pile
    sparkle(cr, 56, 29, 10 * shine + 3);
    sparkle(cr, 13, 42, 5 * (1 - shine) + 3);
    sparkle(cr, 71, 44, 4 * shine + 3);
    cairo_restore(cr);
}

// Fits the coffin to the box at (x, y), with parts placed as fractions of w and h. The open form
// paints lid, box, interior and glow from back to front; the closed form paints one body with an
// inset line, a cross and nails.
void drawCoffin(cairo_t* cr, double x, double y, double w, double h, bool open, double outline) {
    cairo_save(cr);
    // Traces the six-sided outline, widest at 26% of its height. For a 100 by 200 box at the
    // origin, the points are (30,0), (70,0), (100,52), (80,200), (20,200) and (0,52). It clears
    // the old path but paints nothing.
    auto shape = [&](double ox, double oy, double sw, double sh) {
        cairo_new_path(cr);
        cairo_move_to(cr, ox + sw * 0.3, oy);
        cairo_line_to(cr, ox + sw * 0.7, oy);
        cairo_line_to(cr, ox + sw, oy + sh * 0.26);
        cairo_line_to(cr, ox + sw * 0.8, oy + sh);
        cairo_line_to(cr, ox + sw * 0.2, oy + sh);
        cairo_line_to(cr, ox, oy + sh * 0.26);
        cairo_close_path(cr);
    };
    if (open) {
        // the lid leans behind, the box stands open and dark inside
        cairo_save(cr);
        cairo_translate(cr, x + w * 0.2, y + h * 0.08);
        // A negative angle turns the lid anticlockwise on screen, about 16 degrees around the
        // translated point. Its shape and gradient therefore use local coordinates starting near
        // 0, not x and y.
        cairo_rotate(cr, -0.28);
        shape(-w * 0.1, 0, w * 0.8, h * 0.92);
        vgrad(cr, 0, h, pal::woodLight, pal::wood);
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
        cairo_restore(cr);
        shape(x + w * 0.06, y + h * 0.04, w * 0.9, h * 0.94);
        color(cr, pal::woodDark);
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
        // The opening is inset from the box on all sides, and what remains of the brown shape
        // around it reads as the wall's thickness.
        shape(x + w * 0.18, y + h * 0.13, w * 0.66, h * 0.78);
        vgrad(cr, y, y + h, hex(0x2a1140), hex(0x5b2a80));
        cairo_fill(cr);
        // a glow that says "waiting"
        cairo_new_path(cr);
        cairo_arc(cr, x + w * 0.51, y + h * 0.45, w * 0.22, 0, 2 * kPi);
        radial(cr, x + w * 0.51, y + h * 0.45, 1, w * 0.3, hex(0xd9a2ff), hex(0x5b2a80), 0.7, 0);
        cairo_fill(cr);
    } else {
        shape(x, y, w, h);
        cairo_save(cr);
        vgrad(cr, y, y + h, pal::woodLight, pal::wood);
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
        cairo_restore(cr);
        shape(x + w * 0.12, y + h * 0.07, w * 0.76, h * 0.86);
        color(cr, pal::woodDark, 0.7);
        cairo_set_line_width(cr, outline * 0.7);
        cairo_stroke(cr);
        // the cross on the lid
        double cx = x + w * 0.5, cy = y + h * 0.42;
        // The two bars of the cross go into one path and are filled together. The crossbar is
        // centred 0.03 h above cy, while the upright reaches 0.24 h below it, which makes the
        // lower arm the longer one.
        roundRect(cr, cx - w * 0.07, cy - h * 0.2, w * 0.14, h * 0.44, w * 0.03);
        roundRect(cr, cx - w * 0.22, cy - h * 0.08, w * 0.44, h * 0.1, w * 0.03);
        color(cr, pal::gold);
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, outline * 0.6);
        cairo_stroke(cr);
        // nails
        for (auto [nx, ny] : {std::pair{0.2, 0.28}, std::pair{0.8, 0.28}, std::pair{0.3, 0.9}, std::pair{0.7, 0.9}}) {
            cairo_new_path(cr);
            // The nail radius never drops below 1, so a coffin 20 wide gets 1 instead of 0.7.
            cairo_arc(cr, x + w * nx, y + h * ny, std::max(1.0, w * 0.035), 0, 2 * kPi);
            color(cr, pal::steelDark);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Works in a local frame with the bit along +y and (cx, cy) near the chuck. Since the rotation is
// by -angle, angle 0 points down the screen and pi/2 points right. Parts scale with len, but
// outline does not.
void drawDrill(cairo_t* cr, double cx, double cy, double len, double angle, double outline, double spin) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -angle);
    double bw = len * 0.4;
    // bit: a steel cone with spiral grooves
    double b0 = len * 0.02, b1 = len * 0.52;
    cairo_new_path(cr);
    cairo_move_to(cr, -len * 0.13, b0);
    cairo_line_to(cr, len * 0.13, b0);
    cairo_line_to(cr, 0, b1);
    cairo_close_path(cr);
    cairo_save(cr);
    // The gradient runs across the bit with its bright stop left of the middle, so the flat
    // triangle looks like a round cone.
    cairo_pattern_t* g = cairo_pattern_create_linear(-len * 0.13, 0, len * 0.13, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::steelDark.r, pal::steelDark.g, pal::steelDark.b);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.92, 0.95, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::steel.r, pal::steel.g, pal::steel.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The clip trims the grooves, which are drawn wider than the bit. The cone also stays in the
    // path, so the groove stroke darkens its edges from inside.
    cairo_clip_preserve(cr);
    double step = len * 0.1;
    // Only the fraction of spin matters: 0.25 moves the grooves a quarter step towards the tip,
    // and 1 looks the same as 0, so whole turns loop without a jump.
    double sh = std::fmod(spin, 1.0) * step;
    // Starting one step above the base keeps the top of the cone covered when the grooves have
    // moved down.
    for (double t = b0 - step + sh; t < b1; t += step) {
        cairo_move_to(cr, -len * 0.2, t);
        cairo_line_to(cr, len * 0.2, t + step * 0.7);
    }
    color(cr, pal::steelDark);
    cairo_set_line_width(cr, std::max(1.0, len * 0.035));
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The groove stroke used up the path, so the cone is traced again. Its outline waits until the
    // clip is gone, as otherwise its outer half would be cut off.
    cairo_move_to(cr, -len * 0.13, b0);
    cairo_line_to(cr, len * 0.13, b0);
    cairo_line_to(cr, 0, b1);
    cairo_close_path(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    // chuck
    roundRect(cr, -len * 0.16, -len * 0.06, len * 0.32, len * 0.1, len * 0.03);
    fillInk(cr, pal::steelDark, outline);
    // body and handle
    roundRect(cr, -bw / 2, -len * 0.5, bw, len * 0.46, len * 0.1);
    cairo_save(cr);
    vgrad(cr, -len * 0.5, 0, lighter(pal::helmet, 0.3), darker(pal::helmet, 0.12));
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The grip's right side lies exactly on the body's left side at -bw / 2, so the two touch
    // without a gap.
    roundRect(cr, -bw / 2 - len * 0.14, -len * 0.46, len * 0.14, len * 0.26, len * 0.05);
    fillInk(cr, pal::grayDark, outline);
    // vents
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -bw * 0.25, -len * 0.38 + i * len * 0.08);
        cairo_line_to(cr, bw * 0.25, -len * 0.38 + i * len * 0.08);
    }
    color(cr, darker(pal::helmet, 0.55));
    cairo_set_line_width(cr, std::max(1.0, len * 0.035));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// (x0, y0) is the grip end and (x1, y1) is where the blade starts. The blade reaches 16 units
// further, so the whole shovel is longer than the distance between the points.
void drawShovel(cairo_t* cr, double x0, double y0, double x1, double y1, double outline) {
    cairo_save(cr);
    limb(cr, x0, y0, x1, y1, 3.2, pal::wood, outline * 0.8);
    // atan2 handles all directions, including a vertical shaft, and turns local +x along it. The
    // blade can then be drawn as if it pointed right.
    double a = std::atan2(y1 - y0, x1 - x0);
    cairo_translate(cr, x1, y1);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    // The shaft width and blade measurements are fixed, so a longer shovel gets a longer shaft and
    // not a larger blade. Starting at -1 overlaps the shaft's end and hides the joint.
    cairo_move_to(cr, -1, -5.5);
    cairo_line_to(cr, 8, -5);
    cairo_curve_to(cr, 13, -4, 15, -1, 16, 0);
    cairo_curve_to(cr, 15, 1, 13, 4, 8, 5);
    cairo_line_to(cr, -1, 5.5);
    cairo_close_path(cr);
    cairo_save(cr);
    // Set after the rotation, this gradient runs across the blade's width and turns with it, so
    // the light side stays on the same edge of the blade.
    vgrad(cr, -5.5, 5.5, hex(0xe8eef7), pal::steel);
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

}  // namespace art
