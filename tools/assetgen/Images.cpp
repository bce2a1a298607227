// The loose images: full-screen backgrounds, the title backdrop, the popup panel,
// the pause title and the two area backdrops.
#include <cmath>

#include "Art.h"

namespace art {

namespace {

// Draws the loose pictures with cairo and writes each one under a root folder as JPEG or PNG.
// Small shape painters take a context and a position, and two scene painters stack them from back
// to front, so the order of calls decides what covers what. Random placement comes from generators
// with fixed seeds, which makes the layout repeatable. The entry point at the end wraps each scene
// in a canvas, saves it and returns the list of names and sizes.
void hills(cairo_t* cr, double w, double baseY, double amp, double freq, double phase, RGB c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, baseY);
    for (int x = 0; x <= int(w); x += 8) {
        // The weights 0.6 and 0.4 add up to 1, so the curve stays within amp of baseY: with baseY
        // 452 and amp 50 it runs between 402 and 502.
        double y = baseY - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    // The shape is closed 2000 below the baseline, past the bottom of the canvas, so one call
    // colours everything under the curve. Whatever belongs in front or below has to be painted
    // afterwards.
    cairo_line_to(cr, w, baseY + 2000);
    cairo_line_to(cr, 0, baseY + 2000);
    cairo_close_path(cr);
    color(cr, c);
    cairo_fill(cr);
}

void cloud(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 30 * s, 0, 2 * kPi);
    // Without a new sub-path cairo would join the end of one circle to the start of the next with
    // a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 35 * s, y - 15 * s, 38 * s, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 75 * s, y, 30 * s, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    roundRect(cr, x, y - 10 * s, 75 * s, 40 * s, 20 * s);
    color(cr, pal::white, 0.95);
    cairo_fill(cr);
}

// The foot of the crystal is at (x, y) and it grows upwards to -h, so the tilt turns it about its
// foot; a positive tilt leans it to the right.
void crystal(cairo_t* cr, double x, double y, double h, double tilt, RGB c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    double w = h * 0.32;
    cairo_new_path(cr);
    cairo_move_to(cr, -w / 2, 0);
    cairo_line_to(cr, -w / 2, -h * 0.75);
    cairo_line_to(cr, 0, -h);
    cairo_line_to(cr, w / 2, -h * 0.75);
    cairo_line_to(cr, w / 2, 0);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    RGB l = lighter(c, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    // The path is preserved because the same outline is stroked in ink just below; a plain fill
    // would clear it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so dropping ours here is enough to free
    // it once the source changes.
    cairo_pattern_destroy(g);
    color(cr, pal::ink, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_move_to(cr, -w * 0.15, -h * 0.1);
    cairo_line_to(cr, -w * 0.15, -h * 0.7);
    color(cr, pal::white, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Both ends of the gradient get the same colour and only the opacity goes from a to 0, so the dot
// has no visible rim.
void glowDot(cairo_t* cr, double x, double y, double r, RGB c, double a) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    radial(cr, x, y, 0, r, c, c, a, 0);
    cairo_fill(cr);
}

// Cave backdrop: layered walls, pillars and glowing bits, in the given colours.
void cave(cairo_t* cr, int w, int h, RGB top, RGB bottom, RGB layer, RGB glow, RGB crystalColor, int seed, int theme) {
    cairo_rectangle(cr, 0, 0, w, h);
    vgrad(cr, 0, h, top, bottom);
    cairo_fill(cr);
    // One generator serves the whole cave, so each draw depends on those before it. Adding,
    // removing or reordering a draw moves everything painted later, even with the same seed.
    Rng rng(seed);
    // soft light in the middle distance
    glowDot(cr, w * 0.5, h * 0.45, w * 0.55, lighter(top, 0.25), 0.5);
    // far pillars
    for (int i = 0; i < 7; ++i) {
        double x = rng.range(0, w), pw = rng.range(40, 90);
        cairo_new_path(cr);
        cairo_move_to(cr, x - pw, 0);
        cairo_curve_to(cr, x - pw * 0.3, h * 0.4, x - pw * 0.4, h * 0.6, x - pw * 1.1, h);
        cairo_line_to(cr, x + pw * 1.1, h);
        cairo_curve_to(cr, x + pw * 0.4, h * 0.6, x + pw * 0.3, h * 0.4, x + pw, 0);
        cairo_close_path(cr);
        color(cr, mix(top, layer, 0.5), 0.5);
        cairo_fill(cr);
    }
    // strata bands
    for (int b = 0; b < 6; ++b) {
        // The six bands start at 15% of the height and follow every 16%: with h at 720 the first
        // lies at 108 and the last at 684.
        double y = h * (0.15 + b * 0.16);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        double ph = rng.range(0, 6);
        for (int x = 0; x <= w; x += 10) cairo_line_to(cr, x, y + 14 * std::sin(x * 0.008 + ph) + 6 * std::sin(x * 0.03 + ph));
        cairo_line_to(cr, w, y + 26);
        // The lower edge is walked from right to left so that the outline closes into a ribbon. It
        // has its own wave, which makes the nominal thickness of 26 vary along the band.
        for (int x = w; x >= 0; x -= 10) cairo_line_to(cr, x, y + 26 + 10 * std::sin(x * 0.01 + ph * 1.3));
        cairo_close_path(cr);
        color(cr, layer, 0.35);
        cairo_fill(cr);
    }
    // stalactites from the ceiling and stalagmites from the floor
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(0, w), len = rng.range(40, 130), bw = rng.range(18, 40);
        cairo_new_path(cr);
        cairo_move_to(cr, x - bw, 0);
        cairo_line_to(cr, x, len);
        cairo_line_to(cr, x + bw, 0);
        cairo_close_path(cr);
        color(cr, darker(top, 0.25));
        cairo_fill(cr);
        // The floor spike gets its own position and length but reuses bw, so each pass makes a
        // pair of equal width.
        double x2 = rng.range(0, w), len2 = rng.range(30, 100);
        cairo_new_path(cr);
        cairo_move_to(cr, x2 - bw, h);
        cairo_line_to(cr, x2, h - len2);
        cairo_line_to(cr, x2 + bw, h);
        cairo_close_path(cr);
        color(cr, darker(bottom, 0.2));
        cairo_fill(cr);
    }
    // embedded pebbles
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(4, 14);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, r, r * 0.7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Cairo stores path points already transformed, so the circle stays a flattened ellipse
        // after the restore, and the scale does not leak into later drawing.
        cairo_restore(cr);
        color(cr, mix(layer, pal::white, rng.range(0, 0.2)), 0.55);
        cairo_fill(cr);
    }
    // glowing crystal clusters
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(30, w - 30), y = rng.range(h * 0.25, h);
        glowDot(cr, x, y - 25, 90, glow, 0.55);
        // The side crystals reach at most 44 and the middle one at least 48, so the centre is
        // always the tallest.
        double hs[3] = {rng.range(28, 44), rng.range(48, 70), rng.range(26, 40)};
        // k - 1 gives -1, 0 and 1: the outer two stand 15 to either side and lean outwards by 0.42
        // radians, while the middle one is upright.
        for (int k = 0; k < 3; ++k) crystal(cr, x + (k - 1) * 15, y, hs[k], (k - 1) * 0.42, lighter(crystalColor, 0.15));
    }
    // Only theme 1 gets lanterns; any other value falls through to the mushrooms.
    if (theme == 1) {
        // lanterns of an old mine hanging from the roof (no timbers: nothing in the
        // backdrop may look like a ledge to stand on)
        for (int i = 0; i < 5; ++i) {
            // Lanterns are spaced a fifth of the width apart and then shifted by up to 30: at 1200
            // wide the first hangs between 90 and 150.
            double lx = w * (0.1 + i * 0.2) + rng.range(-30, 30), len = rng.range(30, 110);
            cairo_move_to(cr, lx, 0);
            cairo_line_to(cr, lx, len);
            color(cr, darker(bottom, 0.4));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            glowDot(cr, lx, len + 12, 120, hex(0xffd27a), 0.6);
            roundRect(cr, lx - 10, len, 20, 24, 5);
            fillInk(cr, hex(0xffd98a), 3, darker(bottom, 0.4));
            cairo_new_path(cr);
            cairo_arc(cr, lx, len + 12, 5, 0, 2 * kPi);
            color(cr, hex(0xfff6d0));
            cairo_fill(cr);
        }
    } else {
        // glowing mushrooms along the floor
        for (int i = 0; i < 14; ++i) {
            double x = rng.range(20, w - 20), y = h - rng.range(4, 40), sz = rng.range(10, 22);
            glowDot(cr, x, y - sz, sz * 3.5, glow, 0.45);
            cairo_rectangle(cr, x - sz * 0.18, y - sz, sz * 0.36, sz);
            color(cr, lighter(bottom, 0.5));
            cairo_fill(cr);
            cairo_new_path(cr);
            // With y pointing down, the sweep from pi to 2 pi is the upper half of the circle, and
            // closing the path gives the cap its flat underside.
            cairo_arc(cr, x, y - sz, sz * 0.7, kPi, 2 * kPi);
            cairo_close_path(cr);
            fillInk(cr, lighter(crystalColor, 0.25), 2.5, darker(bottom, 0.3));
        }
    }
    // floating glow motes
    for (int i = 0; i < 40; ++i) glowDot(cr, rng.range(0, w), rng.range(0, h), rng.range(6, 16), glow, 0.7);
}

// Mixes sizes relative to w and h with fixed pixel sizes for the sun, bricks and lettering, so it
// suits the 1640 by 984 it is called with. Both sides are 2.05 times 800 by 480, which keeps the
// proportions of the screen.
void menuBackground(cairo_t* cr, int w, int h) {
    // sky
    cairo_rectangle(cr, 0, 0, w, h);
    vgrad(cr, 0, h * 0.55, hex(0x6fd6ff), hex(0xfff8d8));
    cairo_fill(cr);
    // sun with rays
    double sx = w * 0.95, sy = h * 0.07;
    cairo_save(cr);
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * kPi / 14;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a) * 900, sy + std::sin(a) * 900);
        // Each ray is 0.12 radians wide while the rays start about 0.45 apart, which leaves sky
        // between them. They share one path and so are filled in one go.
        cairo_line_to(cr, sx + std::cos(a + 0.12) * 900, sy + std::sin(a + 0.12) * 900);
        cairo_close_path(cr);
    }
    color(cr, pal::white, 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
    glowDot(cr, sx, sy, 200, hex(0xfff6b0), 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, 70, 0, 2 * kPi);
    fillInk(cr, hex(0xffe15a), 6, hex(0xffb32a));
    cloud(cr, w * 0.06, h * 0.14, 1.4);
    cloud(cr, w * 0.42, h * 0.08, 1.0);
    cloud(cr, w * 0.6, h * 0.26, 0.8);
    // hills
    hills(cr, w, h * 0.46, 50, 0.004, 1.0, hex(0x9fe07a));
    hills(cr, w, h * 0.52, 36, 0.006, 2.5, hex(0x6cc64a));
    // the ground in cut-away: grass edge, earth, bricks, a ladder, gold
    double gy = h * 0.56;
    cairo_rectangle(cr, 0, gy, w, h - gy);
    vgrad(cr, gy, h, hex(0xa9683a), hex(0x5e3520));
    cairo_fill(cr);
    hills(cr, w, gy + 6, 6, 0.02, 0.3, hex(0x4fae34));
    // The grass wave has filled everything beneath it, so the earth is painted again from gy + 18.
    // What remains is a green edge between 6 and 18 pixels thick.
    cairo_rectangle(cr, 0, gy + 18, w, h);
    vgrad(cr, gy + 18, h, hex(0xa9683a), hex(0x5e3520));
    cairo_fill(cr);
    // a row of bricks and stones along a tunnel
    double cell = 80;
    int rows = 4;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c * cell < w; ++c) {
            double x = c * cell, y = gy + 30 + r * cell;
            // Row 1 is left open for columns 3 to 16, the same 14 cells that the dark rectangle
            // below covers; change both together. Two cells of row 2 are also left without bricks.
            bool tunnel = (r == 1 && c > 2 && c < 17) || (r == 2 && (c == 8 || c == 14));
            if (tunnel) continue;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The variant runs from 1 to 5. A step right adds 7 and a step down adds 3 before the
            // modulo, so direct neighbours never match: row 0 starts 1, 3, 5, 2.
            drawBrickWall(cr, 1 + (c * 7 + r * 3) % 5, cell);
            cairo_restore(cr);
        }
    }
    // tunnel: dark inside, ladder and gold
    cairo_rectangle(cr, 3 * cell, gy + 30 + cell, 14 * cell, cell);
    vgrad(cr, gy + 30 + cell, gy + 30 + 2 * cell, hex(0x3b2216), hex(0x24140e));
    cairo_fill(cr);
    for (double gx : {5.0, 11.0, 15.5}) {
        cairo_save(cr);
        cairo_translate(cr, gx * cell, gy + 30 + cell);
        drawGoldPile(cr, cell, 1.0);
        cairo_restore(cr);
    }
    glowDot(cr, 11.5 * cell, gy + 30 + 1.5 * cell, 140, pal::goldLight, 0.35);
    // title
    text(cr, "DELVER", w * 0.69, h * 0.1, 150, pal::gold, 14, pal::ink, "Comic Neue");
    // The same word again, 4 pixels higher and in a lighter gold, leaves the darker copy showing
    // as a lower edge.
    text(cr, "DELVER", w * 0.69, h * 0.1 - 4, 150, pal::goldLight, 0, pal::ink, "Comic Neue");
}

}  // namespace

// Entries are returned in the order the files are written, with names relative to root.
std::vector<ImageInfo> writeImages(const std::string& root) {
    std::vector<ImageInfo> out;
    auto jpeg = [&](const std::string& name, int w, int h, const std::function<void(cairo_t*)>& draw) {
        Canvas c(w, h);
        // JPEG has no transparency, so the canvas is first made opaque black. The black background
        // relies on this, as its own callback draws nothing.
        cairo_rectangle(c.cr, 0, 0, w, h);
        color(c.cr, RGB{0, 0, 0});
        cairo_fill(c.cr);
        draw(c.cr);
        cairo_surface_flush(c.surface);
        writeJpeg(c.surface, root + "/" + name, 88);
        out.push_back({name, w, h});
    };
    auto png = [&](const std::string& name, int w, int h, const std::function<void(cairo_t*)>& draw) {
        Canvas c(w, h);
        draw(c.cr);
        // Cairo may hold back drawing, so the surface is flushed before its pixels are read for
        // the file.
        cairo_surface_flush(c.surface);
        writePng(c.surface, root + "/" + name);
        out.push_back({name, w, h});
    };
    // Both full-screen images are drawn at natural size over the whole screen: 800 x 480.
    jpeg("Images/BlackBg.jpg", 800, 480, [](cairo_t*) {});
    jpeg("Images/GreenBg.jpg", 800, 480, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 800, 480);
        radial(cr, 400, 200, 40, 520, hex(0x8fdc5a), hex(0x2f8a22));
        cairo_fill(cr);
        // Stripes are 30 wide, repeat every 60 and move 480 to the left on their way down. The
        // loop must therefore run well past the right edge: i = 21 starts at x 1260 but ends at
        // 780, inside the picture.
        for (int i = -10; i < 30; ++i) {
            cairo_move_to(cr, i * 60, 0);
            cairo_line_to(cr, i * 60 + 30, 0);
            cairo_line_to(cr, i * 60 + 30 - 480, 480);
            cairo_line_to(cr, i * 60 - 480, 480);
            cairo_close_path(cr);
        }
        color(cr, pal::white, 0.06);
        cairo_fill(cr);
        Rng rng(5);
        for (int i = 0; i < 18; ++i) {
            double x = rng.range(0, 800), y = rng.range(0, 480), r = rng.range(10, 22);
            // Each coin is composed at full strength in a group and then faded as a whole. Fading
            // its parts one by one would let the lower layers show through the upper ones.
            cairo_push_group(cr);
            drawCoin(cr, x, y, r, 2);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.18);
        }
    });
    // 1640 wide rather than exactly twice 800: the software renderer of SDL 2.26 crashes
    // drawing a texture shrunk by exactly one half.
    jpeg("Images/MenuBg.jpg", 1640, 984, [](cairo_t* cr) { menuBackground(cr, 1640, 984); });
    // Four rounded panels are laid over each other at insets of 5, 13, 30 and 35, so each leaves a
    // ring of the one below: 8 of ink, 17 of wood and 5 of ink around the paper. Nothing is
    // painted behind them by the helper.
    png("Images/NoticeBg.png", 760, 500, [](cairo_t* cr) {
        double w = 760, h = 500, rim = 10;
        roundRect(cr, rim * 0.5, rim * 0.5, w - rim, h - rim, 56);
        color(cr, pal::ink);
        cairo_fill(cr);
        roundRect(cr, rim * 1.3, rim * 1.3, w - rim * 2.6, h - rim * 2.6, 50);
        vgrad(cr, 0, h, pal::woodLight, pal::wood);
        cairo_fill(cr);
        roundRect(cr, rim * 3, rim * 3, w - rim * 6, h - rim * 6, 38);
        color(cr, pal::ink, 0.85);
        cairo_fill(cr);
        roundRect(cr, rim * 3.5, rim * 3.5, w - rim * 7, h - rim * 7, 34);
        vgrad(cr, rim * 3.5, h - rim * 3.5, hex(0xfffaf0), pal::paper);
        cairo_fill(cr);
        for (auto [x, y] : {std::pair{22.0, 22.0}, {w - 22, 22.0}, {22.0, h - 22}, {w - 22, h - 22}}) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 6, 0, 2 * kPi);
            fillInk(cr, pal::gold, 2);
        }
    });
    png("Images/pause.png", 360, 120, [](cairo_t* cr) {
        text(cr, "PAUSE", 180, 60, 92, pal::gold, 9, pal::ink, "Comic Neue");
        text(cr, "PAUSE", 180, 57, 92, pal::goldLight, 0, pal::ink, "Comic Neue");
    });
    png("Area/Area_1.png", 1200, 720, [](cairo_t* cr) {
        cave(cr, 1200, 720, hex(0x8a5a3a), hex(0x4a2c1c), hex(0xc08a5a), hex(0xffd27a), hex(0xffb347), 11, 1);
    });
    png("Area/Area_2.png", 1200, 720, [](cairo_t* cr) {
        cave(cr, 1200, 720, hex(0x4a4a9a), hex(0x1c1c48), hex(0x8a8ad8), hex(0x9ff3ff), hex(0x6fd8ff), 23, 2);
    });
    return out;
}

}  // namespace art
