/*
 * Builds paths, sets colours and gradients, and paints finished shapes on a caller's Cairo
 * context. roundRect and star add an outline to the current path, while color, vgrad and radial
 * set the source that the next fill or stroke uses. fillInk and limb paint and use up the path but
 * leave their source and line width behind. sparkle, text and the two button painters wrap their
 * work in save and restore. That pair covers source, line style, clip and transform but not the
 * path, so a path must be painted before the next shape starts.
 */
#include "Draw.h"

#include <algorithm>

namespace art {

// Moves each channel a fraction t of the way from a to b, so 0.2 to 0.6 at t 0.25 gives 0.3. t is
// not clamped: outside 0 to 1 it goes past the two colours.
RGB mix(RGB a, RGB b, double t) { return RGB{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
RGB lighter(RGB c, double t) { return mix(c, pal::white, t); }
RGB darker(RGB c, double t) { return mix(c, RGB{0, 0, 0}, t); }

Canvas::Canvas(int width, int height) : w(width), h(height) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    // Round joins and caps become the defaults of this context, so strokes get soft corners
    // without each helper setting them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    // Both pointers are null after take, so these tests keep the destructor from releasing what
    // has been handed over.
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
}

// Flushes pending drawing, drops the context and passes the surface to the caller, who must then
// destroy it. With cr null, nothing more can be drawn on this canvas.
cairo_surface_t* Canvas::take() {
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cr = nullptr;
    cairo_surface_t* s = surface;
    surface = nullptr;
    return s;
}

void color(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that opposite corners cannot overlap: a 40 by 10
    // box with r 8 gets 5 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to the current point of an
    // earlier shape. Cairo itself draws the straight sides by linking each arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void fillInk(cairo_t* cr, RGB fill, double lineWidth, RGB ink) {
    color(cr, fill);
    // Filling first lets the stroke cover the edge. The line is centred on the path, so a width of
    // 4 hides 2 pixels of fill and adds 2 outside.
    cairo_fill_preserve(cr);
    color(cr, ink);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void vgrad(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double a) {
    // The gradient lies in the user space current when it is set, so y0 and y1 must use the same
    // transform as the shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, a);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the pattern, so ours can be released at once.
    cairo_pattern_destroy(p);
}

void radial(cairo_t* cr, double cx, double cy, double r0, double r1, RGB inner, RGB outer, double a0, double a1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, a0);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, a1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, RGB fill, double outline, RGB ink) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    color(cr, ink);
    // The outline is a wider stroke under the coloured one: width 10 with outline 2 draws 14 in
    // ink, then 10 in fill. The path must survive the first stroke.
    cairo_set_line_width(cr, width + 2 * outline);
    cairo_stroke_preserve(cr);
    color(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Each point takes two vertices, outer then inner, so five points give ten vertices 36
        // degrees apart.
        double a = rotation + i * kPi / points;
        double r = (i % 2 == 0) ? r1 : r2;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, double a) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points sit close to the centre, which pulls each side inwards and leaves four
    // thin tips.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
    color(cr, pal::white, a);
    cairo_fill(cr);
    cairo_restore(cr);
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, RGB fill, double outline, RGB ink,
          const char* family) {
    cairo_save(cr);
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the inked box, not the advance or the baseline, which is why the bearings are
    // subtracted. With height 20 and y_bearing -20, the baseline lands at cy + 10.
    double x = cx - e.width / 2 - e.x_bearing;
    double y = cy - e.height / 2 - e.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (outline > 0) {
        color(cr, ink);
        // Doubled because the fill drawn afterwards hides the inner half, leaving the full outline
        // outside the letters at their normal weight.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    color(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void buttonBody(cairo_t* cr, double x, double y, double w, double h, double r, RGB base, double rim) {
    cairo_save(cr);
    // drop shadow
    roundRect(cr, x + rim * 0.2, y + rim * 1.2, w, h, r);
    color(cr, pal::ink, 0.35);
    cairo_fill(cr);
    // rim
    roundRect(cr, x, y, w, h, r);
    color(cr, pal::ink);
    cairo_fill(cr);
    // darker base band (gives the button thickness)
    double in = rim;
    roundRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, r - in);
    color(cr, darker(base, 0.3));
    cairo_fill(cr);
    // face
    roundRect(cr, x + in, y + in, w - 2 * in, h - 2 * in - rim * 0.9, r - in);
    vgrad(cr, y + in, y + h - in, lighter(base, 0.25), base);
    cairo_fill(cr);
    // top shine
    roundRect(cr, x + in + rim * 0.8, y + in + rim * 0.5, w - 2 * in - rim * 1.6, (h - 2 * in) * 0.38, r - in - rim * 0.5);
    color(cr, pal::white, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

void discButton(cairo_t* cr, double cx, double cy, double radius, RGB base, double rim) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + rim * 0.15, cy + rim * 1.0, radius, 0, 2 * kPi);
    color(cr, pal::ink, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    color(cr, pal::ink);
    cairo_fill(cr);
    double r = radius - rim;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    color(cr, darker(base, 0.3));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // The clip holds the face inside the inner disc while it is shifted up by 0.7 rim, which
    // leaves a dark crescent at the bottom.
    cairo_clip(cr);
    cairo_arc(cr, cx, cy - rim * 0.7, r, 0, 2 * kPi);
    radial(cr, cx - r * 0.3, cy - r * 0.5, r * 0.1, r * 1.5, lighter(base, 0.35), base);
    cairo_fill(cr);
    cairo_restore(cr);
    // shine
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.05, cy - r * 0.5);
    cairo_scale(cr, r * 0.7, r * 0.32);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Cairo stores path points already transformed, so the unit circle stays an ellipse after the
    // scale is undone and is filled below.
    cairo_restore(cr);
    color(cr, pal::white, 0.32);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
