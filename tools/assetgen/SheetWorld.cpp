// Board tiles, break effects and the objects that stand on the board.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace art {

namespace {

// Paints the pictures for three sprite sheets with cairo: board tiles, break animations, and
// doors, pickups and portals. Each builder creates a Sheet and registers pictures by file name,
// size and a callback that draws in the picture's own coordinates, with y growing downwards. The
// callbacks share small helpers that paint straight onto the context they are given. What links
// consecutive steps is the context's current path, source and clip, so paths must be emptied, and
// clips and transforms restored, before the next shape. Frames are computed from their own index,
// never from the frame before.
constexpr int kCell = 80;  // one board cell, 40 design units, drawn twice as large

// A raised block: light top-left bevel, dark bottom-right bevel, flat face.
void bevelBlock(cairo_t* cr, double x, double y, double w, double h, double bv, RGB base) {
    // Filling the whole block first keeps the antialiased seams between the bevel pieces from
    // showing whatever lies underneath.
    cairo_rectangle(cr, x, y, w, h);
    color(cr, base);
    cairo_fill(cr);
    auto quad = [&](double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy, RGB c) {
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, dx, dy);
        cairo_close_path(cr);
        color(cr, c);
        cairo_fill(cr);
    };
    // The four trapezoids run top, left, bottom, right and share mitred corners. Top and left are
    // lightened, bottom and right darkened, which places the light at the top left.
    quad(x, y, x + w, y, x + w - bv, y + bv, x + bv, y + bv, lighter(base, 0.38));
    quad(x, y, x + bv, y + bv, x + bv, y + h - bv, x, y + h, lighter(base, 0.2));
    quad(x, y + h, x + bv, y + h - bv, x + w - bv, y + h - bv, x + w, y + h, darker(base, 0.35));
    quad(x + w, y, x + w, y + h, x + w - bv, y + h - bv, x + w - bv, y + bv, darker(base, 0.22));
    // The face is what the bevels leave over, so bv must stay under half of w and h. An 80 unit
    // block with bv 8 keeps a 64 unit face.
    cairo_rectangle(cr, x + bv, y + bv, w - 2 * bv, h - 2 * bv);
    vgrad(cr, y + bv, y + h - bv, lighter(base, 0.08), darker(base, 0.06));
    cairo_fill(cr);
    // Insetting by half the 1.5 line width keeps the outline inside the block, so neighbouring
    // tiles do not paint over each other's edge.
    cairo_rectangle(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5);
    color(cr, pal::ink, 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Paints an offset shadow, then a ball whose highlight sits up and to the left, then an ink rim.
// The leading cairo_new_path matters because cairo_arc would otherwise draw a line from a leftover
// current point.
void rivet(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x + 0.6, y + 0.8, r, 0, 2 * kPi);
    color(cr, pal::ink, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    radial(cr, x - r * 0.35, y - r * 0.35, 0.2, r * 1.2, hex(0xf2f6ff), pal::steelDark);
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Strokes the points as one open polyline. It does not clear the path first, so the caller must
// arrive with an empty one or the leftovers are stroked too.
void crack(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, RGB c) {
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    color(cr, c);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// Variants 1 to 4 have their own case and any other number gets the basalt, which is how variant 5
// is reached from buildEnvironment.
void drawStone(cairo_t* cr, int variant) {
    switch (variant) {
        case 1: {  // one big granite block held by four rivets
            bevelBlock(cr, 0, 0, 80, 80, 8, pal::stone);
            Rng rng(71);
            for (int i = 0; i < 14; ++i) {
                cairo_new_path(cr);
                // Centres between 12 and 68 keep the specks off the 8 unit bevel: even the
                // largest, radius 1.8, stops at about 10.2.
                cairo_arc(cr, rng.range(12, 68), rng.range(12, 68), rng.range(0.8, 1.8), 0, 2 * kPi);
                color(cr, rng.uni() < 0.5 ? pal::stoneDark : pal::stoneLight, 0.7);
                cairo_fill(cr);
            }
            crack(cr, {{30, 10}, {34, 22}, {30, 30}, {36, 38}}, pal::stoneDark);
            // Naming std::pair on the first entry fixes the element type of the list; the bare
            // braces after it could not be deduced alone.
            for (auto [x, y] : {std::pair{14, 14}, {66, 14}, {14, 66}, {66, 66}}) rivet(cr, x, y, 3.6);
            break;
        }
        case 2: {  // a riveted steel plate
            bevelBlock(cr, 0, 0, 80, 80, 6, hex(0x8390a6));
            cairo_move_to(cr, 14, 70);
            cairo_line_to(cr, 70, 14);
            cairo_move_to(cr, 26, 72);
            cairo_line_to(cr, 72, 26);
            color(cr, pal::white, 0.35);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {
                // Gives 12, 30.7, 49.4 and 68.1, so the rivets spread evenly from one corner to
                // the other.
                double t = 12 + i * 18.7;
                rivet(cr, t, 11, 2.8);
                rivet(cr, t, 69, 2.8);
                // The side columns take just the two middle positions, because the top and bottom
                // rows already put a rivet near each corner. That makes twelve rivets in total.
                if (i > 0 && i < 3) {
                    rivet(cr, 11, t, 2.8);
                    rivet(cr, 69, t, 2.8);
                }
            }
            break;
        }
        case 3: {  // four chunky cobbles
            cairo_rectangle(cr, 0, 0, 80, 80);
            color(cr, pal::stoneDark);
            cairo_fill(cr);
            RGB tones[4] = {pal::stone, hex(0x7a869e), hex(0x66728a), hex(0x748099)};
            // The remainder picks the column and integer division the row: i = 3 gives column 1,
            // row 1, so its block starts at (40, 40).
            for (int i = 0; i < 4; ++i) bevelBlock(cr, (i % 2) * 40, (i / 2) * 40, 40, 40, 6, tones[i]);
            for (int i = 0; i < 4; ++i) rivet(cr, (i % 2) * 40 + 20, (i / 2) * 40 + 20, 2.6);
            break;
        }
        case 4: {  // a block bound with crossed iron straps
            bevelBlock(cr, 0, 0, 80, 80, 7, hex(0x77829a));
            // Both diagonals go into one path, so each of the three strokes below covers both
            // straps at once and no ink edge cuts across the crossing.
            for (int s = 0; s < 2; ++s) {
                cairo_move_to(cr, 8, s ? 72 : 8);
                cairo_line_to(cr, 72, s ? 8 : 72);
            }
            color(cr, pal::ink);
            cairo_set_line_width(cr, 11);
            // The path is kept and stroked again with narrower pens. Ink at 11 under steel at 8
            // leaves a 1.5 unit outline on both sides, and the 3 unit stroke adds a ridge.
            cairo_stroke_preserve(cr);
            color(cr, pal::steelDark);
            cairo_set_line_width(cr, 8);
            cairo_stroke_preserve(cr);
            color(cr, hex(0x7d889e));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            rivet(cr, 40, 40, 4.5);
            for (auto [x, y] : {std::pair{13, 13}, {67, 13}, {13, 67}, {67, 67}}) rivet(cr, x, y, 3);
            break;
        }
        default: {  // dark faceted basalt
            bevelBlock(cr, 0, 0, 80, 80, 8, hex(0x5d6781));
            // Four corners as x, y pairs plus a signed shade. The facets tile the square from 8 to
            // 72 and all meet at (34, 36), so moving a shared corner in one facet means moving it
            // in its neighbours, or a gap opens.
            struct F {
                double pts[8];
                double shade;
            } facets[] = {{{8, 8, 44, 8, 34, 36, 8, 30}, 0.25},
                          {{44, 8, 72, 8, 72, 40, 34, 36}, 0.05},
                          {{8, 30, 34, 36, 30, 72, 8, 72}, -0.1},
                          {{34, 36, 72, 40, 72, 72, 30, 72}, -0.2}};
            for (const F& f : facets) {
                cairo_move_to(cr, f.pts[0], f.pts[1]);
                for (int i = 2; i < 8; i += 2) cairo_line_to(cr, f.pts[i], f.pts[i + 1]);
                cairo_close_path(cr);
                // The sign picks the direction and the size the strength: 0.25 lightens by 0.25,
                // -0.2 darkens by 0.2.
                RGB c = f.shade > 0 ? lighter(hex(0x5d6781), f.shade) : darker(hex(0x5d6781), -f.shade);
                color(cr, c);
                cairo_fill_preserve(cr);
                color(cr, hex(0x363c50));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            for (auto [x, y] : {std::pair{14, 14}, {66, 14}, {14, 66}, {66, 66}}) rivet(cr, x, y, 3.2);
            break;
        }
    }
}

void drawLadder(cairo_t* cr) {
    // rungs first, rails over them; rungs at the same height in every tile so ladders stack
    for (int i = 0; i < 4; ++i) {
        // Rungs sit at 10, 30, 50 and 70. The next tile's first rung lands at 90, so the 20 unit
        // spacing carries on across the joint.
        double y = 10 + i * 20;
        limb(cr, 18, y, 62, y, 5, pal::woodLight, 2);
    }
    for (double x : {17.0, 63.0}) {
        // The rail runs from -2 to 82, past both ends of the cell. Its end outlines therefore fall
        // outside the tile, and stacked ladders show no line across the rails.
        cairo_rectangle(cr, x - 4.5, -2, 9, 84);
        cairo_save(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(x - 4.5, 0, x + 4.5, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, pal::woodLight.r, pal::woodLight.g, pal::woodLight.b);
        cairo_pattern_add_color_stop_rgb(g, 1, pal::wood.r, pal::wood.g, pal::wood.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context holds its own reference once the pattern is set as source, so this releases
        // the local one; without it a pattern would leak for each rail.
        cairo_pattern_destroy(g);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_restore(cr);
        // wood grain
        cairo_move_to(cr, x - 1, 6);
        cairo_line_to(cr, x - 1, 30);
        cairo_move_to(cr, x + 1.5, 44);
        cairo_line_to(cr, x + 1.5, 70);
        color(cr, pal::woodDark, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The pegs need their own loop after the rails, which would otherwise paint over them.
    for (int i = 0; i < 4; ++i) {
        double y = 10 + i * 20;
        for (double x : {17.0, 63.0}) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 1.6, 0, 2 * kPi);
            color(cr, pal::steelDark);
            cairo_fill(cr);
        }
    }
}

void drawChain(cairo_t* cr) {
    // a heavy chain of steel links across the top of the cell: grabbed hand over hand
    const double y = 12;
    for (int i = 0; i < 4; ++i) {
        double x = 10 + i * 20;
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, x, y);
        // Scaling the unit circle makes an ellipse 17 wide and 12.4 high. The restore comes before
        // the stroke so that the pen keeps an even width; the path already built is not affected
        // by it.
        cairo_scale(cr, 8.5, 6.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        color(cr, hex(0xc9d2e0));
        cairo_set_line_width(cr, 3.8);
        cairo_stroke(cr);
    }
    // links seen edge-on join the flat ones; the halves at the edges meet the next tile's
    for (int j = 0; j <= 4; ++j) {
        // Joints sit at 0, 20, 40, 60 and 80, midway between the flat links at 10, 30, 50 and 70,
        // and reach 5.5 units each way to overlap the links' ends.
        double jx = j * 20;
        limb(cr, jx - 5.5, y, jx + 5.5, y, 3.6, pal::steel, 1.7);
    }
    for (int i = 0; i < 4; ++i) {
        double x = 10 + i * 20;
        cairo_move_to(cr, x - 4.5, y - 4.6);
        cairo_line_to(cr, x + 3, y - 4.6);
    }
    color(cr, pal::white, 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Five circles on a flattened ring make a cloud wider than it is tall. They are filled separately,
// so overlaps grow denser: at alpha 0.35, two layers cover about 0.58.
void dustPuff(cairo_t* cr, double cx, double cy, double r, double alpha, RGB c) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * kPi / 5 + 0.3;
        cairo_new_path(cr);
        cairo_arc(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.4, r * 0.55, 0, 2 * kPi);
        color(cr, c, alpha);
        cairo_fill(cr);
    }
}

}  // namespace

Sheet buildEnvironment() {
    Sheet s("environment");
    // The callback paints nothing, which leaves a blank cell in the sheet.
    s.add("empty.png", kCell, kCell, [](cairo_t*) {});
    for (int i = 1; i <= 5; ++i)
        s.add("brick" + std::to_string(i) + ".png", kCell, kCell, [i](cairo_t* cr) { drawBrickWall(cr, i, kCell); });
    for (int i = 1; i <= 5; ++i)
        s.add("stone" + std::to_string(i) + ".png", kCell, kCell, [i](cairo_t* cr) { drawStone(cr, i); });
    s.add("ladder.png", kCell, kCell, drawLadder);
    s.add("chain.png", kCell, kCell, drawChain);
    // the brick refills from the bottom up, with dust at its growing edge
    for (int i = 1; i <= 6; ++i) {
        s.add("breakRecover_" + std::to_string(i) + ".png", kCell, kCell, [i](cairo_t* cr) {
            // The upper edge of the regrown part: about 66.7 in frame 1, 40 in frame 3 and 0 in
            // frame 6. Writing 80.0 avoids integer division.
            double top = 80 - 80.0 * i / 6;
            cairo_save(cr);
            cairo_rectangle(cr, 0, top, 80, 80 - top);
            // The full wall is drawn through a clip, so bricks stay in place while more of them
            // appear. The restore lifts the clip before the dust, which has to spill above the
            // edge.
            cairo_clip(cr);
            drawBrickWall(cr, 1, kCell);
            cairo_restore(cr);
            // In frame 6 the tile is complete and has no growing edge, so sparkles replace the
            // crumbs and dust.
            if (i < 6) {
                // A different seed for each frame, 301 to 305, scatters the crumbs anew.
                Rng rng(300 + i);
                for (int k = 0; k < 7; ++k) {
                    // Subtracting -2 to 10 puts crumbs from 2 units below the edge to 10 above it,
                    // mostly over the gap still to be filled.
                    double x = rng.range(4, 76), y = top - rng.range(-2, 10);
                    cairo_new_path(cr);
                    cairo_rectangle(cr, x - 2, y - 2, rng.range(2.5, 5), rng.range(2.5, 5));
                    color(cr, k % 2 ? pal::brickLight : pal::brickDark);
                    cairo_fill(cr);
                }
                dustPuff(cr, 20, top, 9, 0.35, pal::cream);
                dustPuff(cr, 58, top - 2, 8, 0.35, pal::cream);
            } else {
                sparkle(cr, 64, 14, 9);
                sparkle(cr, 16, 50, 6);
            }
        });
    }
    return s;
}

Sheet buildExplosions() {
    Sheet s("evnExplosion");
    // brick shards: chunks thrown out and falling, a dust cloud that grows and fades
    struct Shard {
        double vx, vy, size, spin;
        int tone;
    };
    std::vector<Shard> shards;
    Rng rng(42);
    for (int i = 0; i < 13; ++i) {
        // The angle is negative and y grows downwards, so the sine is negative and every shard
        // starts upwards, at least 9 degrees off the horizontal.
        double a = -kPi * rng.range(0.05, 0.95);
        double sp = rng.range(12, 28);
        shards.push_back({std::cos(a) * sp, std::sin(a) * sp, rng.range(9, 15), rng.range(-2, 2), int(rng.next() % 3)});
    }
    for (int i = 1; i <= 5; ++i) {
        // The shards are rolled once and copied into each callback. All five frames thus follow
        // the same pieces, and the copies stay valid after this function returns.
        s.add("env_expolsion_" + std::to_string(i) + ".png", 96, 96, [i, shards](cairo_t* cr) {
            double t = i / 5.0;
            // Frames 1 to 3 are opaque, then shards fade to 0.65 and 0.3.
            double fade = i <= 3 ? 1.0 : 1.0 - (i - 3) * 0.35;
            // The cloud grows from radius 20.4 to 38 while its alpha drops from 0.63 to 0.07.
            dustPuff(cr, 48, 56, 16 + 22 * t, 0.7 * (1.1 - t), hex(0xd9b48a));
            if (i == 1) {
                star(cr, 48, 52, 26, 11, 8, 0.2);
                color(cr, pal::goldLight, 0.9);
                cairo_fill(cr);
            }
            for (const Shard& sh : shards) {
                double tt = t * 1.6;
                // Straight flight plus a fall that grows with the square of time. The fall is
                // about 2 units in frame 1 and 56 in frame 5, so a shard with vy -28 ends near y =
                // 65.5, below its start at 54.
                double x = 48 + sh.vx * tt, y = 54 + sh.vy * tt + 22 * tt * tt;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, sh.spin * tt * 3);
                double w = sh.size * (1.0 - 0.25 * t), h = w * 0.62;
                roundRect(cr, -w / 2, -h / 2, w, h, 1.2);
                RGB c = sh.tone == 0 ? pal::brick : sh.tone == 1 ? pal::brickLight : pal::brickDark;
                color(cr, c, fade);
                cairo_fill_preserve(cr);
                color(cr, pal::ink, fade);
                cairo_set_line_width(cr, 1.4);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
        });
    }
    // the coffin bursts: swells, flashes, planks fly, purple smoke clears
    for (int i = 1; i <= 7; ++i) {
        s.add("coffinExplode_" + std::to_string(i) + ".png", 80, 80, [i](cairo_t* cr) {
            if (i <= 2) {
                // Width grows as height shrinks: 1.04 by 0.96, then 1.12 by 0.88. The translate,
                // scale, translate sequence holds the point (40, 44) still.
                double sw = i == 1 ? 1.04 : 1.12;
                cairo_save(cr);
                cairo_translate(cr, 40, 44);
                cairo_scale(cr, sw, 2.0 - sw);
                cairo_translate(cr, -40, -44);
                drawCoffin(cr, 25, 24, 30, 40, false, 2.2);
                cairo_restore(cr);
                if (i == 2) {
                    star(cr, 40, 44, 30, 14, 10, 0.1);
                    color(cr, pal::white, 0.55);
                    cairo_fill(cr);
                }
                // The first two frames show an intact coffin and end here, so the burst timing
                // below starts at t = 0 in frame 3 and reaches 1 in frame 7.
                return;
            }
            double t = (i - 3) / 4.0;  // 0 .. 1
            double a = 1.0 - t * 0.85;
            // flash ring
            if (i == 3) {
                star(cr, 40, 44, 38, 16, 12, 0);
                color(cr, pal::goldLight, 0.95);
                cairo_fill(cr);
                star(cr, 40, 44, 24, 10, 12, 0.3);
                color(cr, pal::white);
                cairo_fill(cr);
            }
            // smoke
            for (int k = 0; k < 7; ++k) {
                double ang = k * 2 * kPi / 7 + t;
                double r = 8 + t * 20;
                cairo_new_path(cr);
                cairo_arc(cr, 40 + std::cos(ang) * r, 44 + std::sin(ang) * r * 0.8 - t * 6, 9 + 5 * t, 0, 2 * kPi);
                color(cr, mix(pal::purple, pal::cream, t * 0.6), 0.75 * a);
                cairo_fill(cr);
            }
            // planks
            for (int k = 0; k < 6; ++k) {
                // Subtracting 2.5 centres the six planks on straight up, fanning them to about 79
                // degrees on either side.
                double ang = -kPi / 2 + (k - 2.5) * 0.55;
                double d = 10 + t * 28;
                double x = 40 + std::cos(ang) * d, y = 44 + std::sin(ang) * d + t * t * 18;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                // Odd and even planks turn in opposite directions, so the fan does not rotate as
                // one piece.
                cairo_rotate(cr, ang + t * 4 * (k % 2 ? 1 : -1));
                roundRect(cr, -7, -2.5, 14, 5, 1.5);
                // The factor 1.3 keeps planks visible longer than the smoke, and the cap holds
                // alpha at 1 in frames 3 and 4; by frame 7 it is about 0.2.
                color(cr, k % 2 ? pal::wood : pal::woodLight, std::min(1.0, a * 1.3));
                cairo_fill_preserve(cr);
                color(cr, pal::ink, std::min(1.0, a * 1.3));
                cairo_set_line_width(cr, 1.4);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            if (i >= 5) {
                sparkle(cr, 22, 26, 6 * a + 2, a);
                sparkle(cr, 58, 30, 5 * a + 2, a);
                sparkle(cr, 40, 18, 4 * a + 2, a);
            }
        });
    }
    return s;
}

namespace {

void drawDoor(cairo_t* cr, bool open) {
    // stone arch around a wooden door; open shows a bright way out
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 79);
    cairo_line_to(cr, 8, 32);
    // With y downwards, the arc from pi to 2 pi passes over the top. It starts at (8, 32), where
    // the left side ended, so the outline continues without a break.
    cairo_arc(cr, 40, 32, 32, kPi, 2 * kPi);
    cairo_line_to(cr, 72, 79);
    cairo_close_path(cr);
    fillInk(cr, pal::stone, 2.4);
    // arch stones
    for (int i = 0; i <= 6; ++i) {
        // Joints every 30 degrees, from radius 24 to 32. These radii match the opening and the
        // outer arch, so a change to either must be made here too.
        double a = kPi + i * kPi / 6;
        cairo_move_to(cr, 40 + std::cos(a) * 24, 32 + std::sin(a) * 24);
        cairo_line_to(cr, 40 + std::cos(a) * 32, 32 + std::sin(a) * 32);
    }
    cairo_move_to(cr, 8, 55);
    cairo_line_to(cr, 16, 55);
    cairo_move_to(cr, 64, 55);
    cairo_line_to(cr, 72, 55);
    color(cr, pal::stoneDark);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // opening
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 79);
    cairo_line_to(cr, 16, 32);
    cairo_arc(cr, 40, 32, 24, kPi, 2 * kPi);
    cairo_line_to(cr, 64, 79);
    cairo_close_path(cr);
    if (open) {
        cairo_save(cr);
        radial(cr, 40, 50, 2, 40, hex(0xfffbe0), hex(0xffc94a));
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_restore(cr);
        // rays
        for (int i = 0; i < 5; ++i) {
            double x = 24 + i * 8;
            cairo_move_to(cr, 40, 40);
            cairo_line_to(cr, x, 79);
        }
        // One stroke for the five rays keeps their overlap at (40, 40) from turning more opaque
        // than the rest.
        color(cr, pal::white, 0.5);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // the door swung inward, seen edge-on at the side
        cairo_new_path(cr);
        cairo_move_to(cr, 16, 79);
        cairo_line_to(cr, 16, 32);
        cairo_line_to(cr, 25, 36);
        cairo_line_to(cr, 25, 79);
        cairo_close_path(cr);
        fillInk(cr, pal::wood, 2);
        sparkle(cr, 52, 30, 6);
        sparkle(cr, 30, 60, 4);
    } else {
        cairo_save(cr);
        vgrad(cr, 8, 79, pal::woodLight, pal::wood);
        cairo_fill_preserve(cr);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_restore(cr);
        for (double x : {28.0, 40.0, 52.0}) {
            // The board lines follow the arch, whose edge is at y = 8 in the middle and about 11.2
            // at x = 28 and 52.
            cairo_move_to(cr, x, x == 40.0 ? 8.5 : 11);
            cairo_line_to(cr, x, 79);
        }
        color(cr, pal::woodDark);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        // iron bands and a keyhole lock
        for (double y : {30.0, 62.0}) {
            cairo_rectangle(cr, 16, y - 3, 48, 6);
            fillInk(cr, pal::steelDark, 1.5);
        }
        cairo_new_path(cr);
        cairo_arc(cr, 54, 47, 4.5, 0, 2 * kPi);
        fillInk(cr, pal::gold, 1.6);
        cairo_new_path(cr);
        cairo_arc(cr, 54, 46.2, 1.3, 0, 2 * kPi);
        // Moving first starts a new sub-path, so the slot is not joined to the end of the circle.
        cairo_move_to(cr, 54, 46.2);
        cairo_line_to(cr, 54, 49.5);
        color(cr, pal::ink);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// A spinning vortex: three arms, rotated 30 degrees a frame so four frames loop.
void drawVortex(cairo_t* cr, int frame, bool entry) {
    double cx = 40, cy = 40;
    RGB outer = entry ? hex(0x3b1d7a) : hex(0x0f6e5a);
    RGB mid = entry ? pal::purple : pal::teal;
    RGB hot = entry ? hex(0xe0b8ff) : hex(0xd8fff0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 36, 0, 2 * kPi);
    radial(cr, cx, cy, 2, 36, entry ? hex(0x0c0420) : hex(0xfffbe0), outer, 1, 0.95);
    cairo_fill_preserve(cr);
    color(cr, pal::ink);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    // The arms are 120 degrees apart, so four steps of 30 map the pattern onto itself. Entry and
    // exit turn in opposite directions.
    double rot = (entry ? -1 : 1) * frame * kPi / 6;
    cairo_save(cr);
    // The arms run out to radius 37 with a 7 unit pen, so this clip is what keeps them within the
    // disc.
    cairo_arc(cr, cx, cy, 35, 0, 2 * kPi);
    cairo_clip(cr);
    for (int arm = 0; arm < 3; ++arm) {
        double base = rot + arm * 2 * kPi / 3;
        cairo_new_path(cr);
        for (int k = 0; k <= 40; ++k) {
            double t = k / 40.0;
            double r = 3 + t * 34;
            // The arm winds through 3.2 radians, about half a turn, from centre to rim; the sign
            // mirrors the spiral between entry and exit.
            double a = base + (entry ? 1 : -1) * t * 3.2;
            double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        color(cr, mid, 0.9);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        color(cr, hot, 0.85);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // sparks: drawn towards the centre for the entry, away from it for the exit
    for (int k = 0; k < 6; ++k) {
        // Sparks turn 45 degrees a frame. Four frames make 180, a multiple of their 60 degree
        // spacing, so they loop along with the arms.
        double a = rot * 1.5 + k * kPi / 3;
        // The entry radius steps through 30, 25, 20, 15 and the exit radius through 12, 18, 24,
        // 30.
        double r = entry ? 30 - (frame % 4) * 5 : 12 + (frame % 4) * 6;
        sparkle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 3.2, 0.9);
    }
    // direction marks: arrowheads pointing in (entry) or out (exit)
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2 + kPi / 4;
        double r0 = entry ? 33 : 25, r1 = entry ? 25 : 33;
        double x0 = cx + std::cos(a) * r0, y0 = cy + std::sin(a) * r0;
        double x1 = cx + std::cos(a) * r1, y1 = cy + std::sin(a) * r1;
        // A vector of length 4 at right angles to the arrow's direction, which spreads the two
        // tails either side of the tip at radius r1. The frame plays no part, so the marks stand
        // still.
        double nx = -std::sin(a) * 4, ny = std::cos(a) * 4;
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + nx, y0 + ny);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x0 - nx, y0 - ny);
        color(cr, pal::white, 0.95);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    if (entry) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 6, 0, 2 * kPi);
        color(cr, hex(0x05010f));
        cairo_fill(cr);
    } else {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 6, 0, 2 * kPi);
        color(cr, pal::white);
        cairo_fill(cr);
    }
}

// Every measure scales with r. At r = 13 the outline is 2.86 wide and each bar 15.6 by 4.42, so a
// badge centred on (48, 48) just fits a 64 unit picture.
void plusBadge(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillInk(cr, pal::green, r * 0.22);
    roundRect(cr, cx - r * 0.6, cy - r * 0.17, r * 1.2, r * 0.34, r * 0.1);
    roundRect(cr, cx - r * 0.17, cy - r * 0.6, r * 0.34, r * 1.2, r * 0.1);
    color(cr, pal::white);
    cairo_fill(cr);
}

}  // namespace

Sheet buildPowerUps() {
    Sheet s("powerUpAndOthers");
    s.add("main_game_gold.png", 80, 80, [](cairo_t* cr) { drawGoldPile(cr, 80, 1.0); });
    s.add("door_closed.png", 80, 80, [](cairo_t* cr) { drawDoor(cr, false); });
    s.add("door_open.png", 80, 80, [](cairo_t* cr) { drawDoor(cr, true); });
    s.add("pu_coin_1.png", 64, 64, [](cairo_t* cr) { drawCoin(cr, 32, 32, 28, 2.6); });
    s.add("increase_coffin.png", 64, 64, [](cairo_t* cr) {
        drawCoffin(cr, 12, 4, 36, 52, false, 2.4);
        // The badge goes on last so that it covers the corner of the item.
        plusBadge(cr, 48, 48, 13);
    });
    s.add("increase_drill.png", 64, 64, [](cairo_t* cr) {
        drawDrill(cr, 29, 33, 54, -0.7, 2.4, 0.3);
        plusBadge(cr, 48, 48, 13);
    });
    s.add("pu_coffin.png", 60, 80, [](cairo_t* cr) { drawCoffin(cr, 4, 3, 52, 74, false, 2.6); });
    // Same box and line width as the full coffin, with just the flag changed, so the two pictures
    // can be swapped without a jump.
    s.add("pu_coffin_empty.png", 60, 80, [](cairo_t* cr) { drawCoffin(cr, 4, 3, 52, 74, true, 2.6); });
    s.add("pu_drill.png", 80, 80, [](cairo_t* cr) { drawDrill(cr, 39, 45, 76, -0.75, 2.8, 0.2); });
    s.add("pu_shield.png", 120, 120, [](cairo_t* cr) {
        // a translucent bubble: clear centre, tinted rim, bright highlights
        cairo_new_path(cr);
        cairo_arc(cr, 60, 60, 56, 0, 2 * kPi);
        radial(cr, 60, 60, 20, 56, hex(0x9ff3ff), hex(0x3ab8f0), 0.08, 0.55);
        cairo_fill_preserve(cr);
        color(cr, hex(0x7fe6ff), 0.9);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // These angles fall in the upper left, and the fainter, thinner arc below sits in the
        // lower right, matching the light on the stone blocks.
        cairo_arc(cr, 60, 60, 50, kPi * 1.1, kPi * 1.45);
        color(cr, pal::white, 0.75);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 60, 60, 50, kPi * 0.15, kPi * 0.3);
        color(cr, pal::white, 0.45);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        sparkle(cr, 36, 32, 8, 0.9);
    });
    for (int i = 1; i <= 4; ++i) {
        // File names count from 1 but drawVortex counts frames from 0, so the first picture is the
        // unrotated one.
        s.add("bh_in_" + std::to_string(i) + ".png", 80, 80, [i](cairo_t* cr) { drawVortex(cr, i - 1, true); });
        s.add("bh_out_" + std::to_string(i) + ".png", 80, 80, [i](cairo_t* cr) { drawVortex(cr, i - 1, false); });
    }
    return s;
}

}  // namespace art
