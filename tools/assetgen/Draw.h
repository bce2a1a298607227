#pragma once
// Drawing helpers over Cairo shared by every picture the generator makes, and the
// game's one palette. Cairo's y axis points down; all sizes are in pixels.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

namespace art {

constexpr double kPi = 3.14159265358979323846;

struct RGB {
    double r = 0, g = 0, b = 0;
};

constexpr RGB hex(unsigned v) {
    return RGB{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

RGB mix(RGB a, RGB b, double t);
RGB lighter(RGB c, double t);  // towards white
RGB darker(RGB c, double t);   // towards black

// The palette: warm and cheerful, one dark ink for every outline.
namespace pal {
constexpr RGB ink = hex(0x2a1b33);        // outlines
constexpr RGB white = hex(0xffffff);
constexpr RGB cream = hex(0xfff3d6);
constexpr RGB paper = hex(0xffe9b8);
constexpr RGB wood = hex(0xb86f34);
constexpr RGB woodDark = hex(0x7a4322);
constexpr RGB woodLight = hex(0xe0a060);
constexpr RGB brick = hex(0xd8643a);
constexpr RGB brickLight = hex(0xf39057);
constexpr RGB brickDark = hex(0x9c3d22);
constexpr RGB mortar = hex(0x6e3324);
constexpr RGB stone = hex(0x6f7b93);
constexpr RGB stoneLight = hex(0xa3aec4);
constexpr RGB stoneDark = hex(0x434b61);
constexpr RGB steel = hex(0x9aa6b8);
constexpr RGB steelDark = hex(0x5a6478);
constexpr RGB gold = hex(0xffc928);
constexpr RGB goldLight = hex(0xfff09a);
constexpr RGB goldDark = hex(0xd88a0c);
constexpr RGB green = hex(0x5cc43a);
constexpr RGB greenDark = hex(0x2f8a22);
constexpr RGB blue = hex(0x3aa0f0);
constexpr RGB blueDark = hex(0x1f5fb0);
constexpr RGB red = hex(0xf0464e);
constexpr RGB redDark = hex(0xa81f30);
constexpr RGB orange = hex(0xff9a1f);
constexpr RGB purple = hex(0x8d4bd6);
constexpr RGB purpleDark = hex(0x52228e);
constexpr RGB magenta = hex(0xd93fb0);
constexpr RGB teal = hex(0x2ec4b6);
constexpr RGB skin = hex(0xf7c79e);
constexpr RGB skinDark = hex(0xd99a70);
constexpr RGB overalls = hex(0x3b78d8);
constexpr RGB overallsDark = hex(0x24509a);
constexpr RGB helmet = hex(0xffd23a);
constexpr RGB scarf = hex(0xf0464e);
constexpr RGB boot = hex(0x6b3b22);
constexpr RGB enemy = hex(0x9a4fd8);
constexpr RGB enemyDark = hex(0x5d2896);
constexpr RGB enemyBelly = hex(0xc99af0);
constexpr RGB enemyEye = hex(0xffe03a);
constexpr RGB gray = hex(0x9a9aa8);
constexpr RGB grayDark = hex(0x5c5c6a);
}  // namespace pal

// A fresh transparent ARGB surface and a context on it.
struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int w = 0, h = 0;
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_surface_t* take();  // hands the surface over; the canvas keeps nothing
};

void color(cairo_t* cr, RGB c, double a = 1.0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path and strokes it with the ink outline.
void fillInk(cairo_t* cr, RGB fill, double lineWidth, RGB ink = pal::ink);
// A vertical linear gradient source.
void vgrad(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double a = 1.0);
void radial(cairo_t* cr, double cx, double cy, double r0, double r1, RGB inner, RGB outer, double a0 = 1.0,
            double a1 = 1.0);
// A thick round-capped segment with an ink outline (limbs, rails, bars).
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, RGB fill, double outline,
          RGB ink = pal::ink);
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rotation = -kPi / 2);
void sparkle(cairo_t* cr, double cx, double cy, double r, double a = 1.0);  // four-pointed shine
// Bold text centred on (cx, cy), with an outline when outline > 0.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, RGB fill, double outline = 0,
          RGB ink = pal::ink, const char* family = "Comfortaa");
// A glossy round-cornered button body: ink rim, gradient face, top shine.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, double r, RGB base, double rim);
// Round glossy disc button.
void discButton(cairo_t* cr, double cx, double cy, double radius, RGB base, double rim);

// Deterministic pseudo-random numbers so every run draws the same pictures.
struct Rng {
    unsigned long long s;
    explicit Rng(unsigned long long seed) : s(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    unsigned next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return unsigned(s >> 33);
    }
    double uni() { return next() / double(1u << 31); }          // [0, 1)
    double range(double a, double b) { return a + (b - a) * uni(); }
};

}  // namespace art
