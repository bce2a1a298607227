// Mock-ups of the main screens, composed from the generated frames at the positions
// and scales the screens use, to judge sizes and looks while drawing. Written only
// when asked for (--preview DIR); they are not assets.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <map>
#include <string>

#include "Art.h"
#include "Preview.h"

namespace art {

// Turns the generated frames and the saved images into full-screen mock-ups and writes them as PNG
// files. Each mock-up gets its own screen object, which looks up frames by name, loads loose
// images from the root folder on first use and converts design coordinates to canvas pixels. The
// scene functions only place things on it, from back to front. The loose images must already be on
// disk when the previews are made, while the frames come straight from the sheets in memory.
cairo_surface_t* loadImageSurface(const std::string& path) {
    SDL_Surface* img = IMG_Load(path.c_str());
    if (!img) return nullptr;
    // This format packs a pixel into a 32-bit value with alpha on top, the same layout as cairo's
    // ARGB32, so the loop below only has to change the colour values and not their order.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    if (!conv) return nullptr;
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, conv->w, conv->h);
    // Cairo asks for a flush before its pixels are touched directly, and for mark_dirty afterwards
    // so that it does not go on using stale contents.
    cairo_surface_flush(cs);
    unsigned char* dst = cairo_image_surface_get_data(cs);
    const int ds = cairo_image_surface_get_stride(cs);
    for (int row = 0; row < conv->h; ++row) {
        // Both sides step by their own row length in bytes, since either may pad its rows beyond
        // width times 4.
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(static_cast<unsigned char*>(conv->pixels) + row * conv->pitch);
        uint32_t* d = reinterpret_cast<uint32_t*>(dst + row * ds);
        for (int col = 0; col < conv->w; ++col) {
            const uint32_t p = src[col];
            const uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // SDL keeps colour and alpha apart, but cairo expects colour already multiplied by
            // alpha. A red of 200 at alpha 128 becomes 200 * 128 / 255 = 100; without this step
            // soft edges would come out too bright.
            d[col] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    cairo_surface_mark_dirty(cs);
    SDL_FreeSurface(conv);
    // The caller owns the surface and must destroy it; a file that cannot be loaded or converted
    // gives null instead.
    return cs;
}

namespace {

constexpr double kZoom = 2;  // mock-ups at twice the design size, like a phone screen

// Design space is 800 by 480 with the origin at the bottom left and y pointing up. The images map
// owns its surfaces, while frames only points at frames that belong to the sheets, so the sheets
// must outlive the screen.
struct Screen {
    Canvas canvas{int(800 * kZoom), int(480 * kZoom)};
    std::map<std::string, const Frame*> frames;
    std::string root;
    std::map<std::string, cairo_surface_t*> images;

    ~Screen() {
        for (auto& [k, s] : images) cairo_surface_destroy(s);
    }
    cairo_t* cr() { return canvas.cr; }

    // The returned surface stays owned by the map, so callers must not destroy it. A failed load
    // is not remembered and is tried again at the next request.
    cairo_surface_t* image(const std::string& name) {
        auto it = images.find(name);
        if (it != images.end()) return it->second;
        cairo_surface_t* cs = loadImageSurface(root + "/" + name);
        if (!cs) return nullptr;
        images[name] = cs;
        return cs;
    }

    // Draws a surface of size (w, h) at design position (x, y) with anchor and scales.
    void put(cairo_surface_t* s, double w, double h, double x, double y, double sx, double sy, double ax = 0.5,
             double ay = 0.5, double opacity = 1, bool flip = false) {
        if (!s) return;
        cairo_t* c = cr();
        cairo_save(c);
        cairo_scale(c, kZoom, kZoom);
        // Cairo's y points down, hence 480 - y. With the zoom applied first, design point (260,
        // 250) lands on pixel (520, 460).
        cairo_translate(c, x, 480 - y);
        // A flip is a negative x scale. As it is applied at the anchor point, the picture mirrors
        // about its anchor and stays in place.
        cairo_scale(c, sx * (flip ? -1 : 1), sy);
        // ay counts from the bottom: 0 puts the lower edge on the point and 1 the upper edge. This
        // shift comes after the scale, so it is in the picture's own pixels.
        cairo_translate(c, -ax * w, -(1 - ay) * h);
        cairo_rectangle(c, 0, 0, w, h);
        // Paint covers the whole clip region, so the clip confines it to w by h. The restore at
        // the end lifts it again.
        cairo_clip(c);
        cairo_set_source_surface(c, s, 0, 0);
        cairo_paint_with_alpha(c, opacity);
        cairo_restore(c);
    }
    // A missing frame is reported on stderr and gives null, and the drawing helpers then skip it,
    // so one wrong name does not stop the mock-up.
    const Frame* frame(const std::string& n) {
        auto it = frames.find(n);
        if (it == frames.end()) {
            std::fprintf(stderr, "preview: no frame %s\n", n.c_str());
            return nullptr;
        }
        return it->second;
    }
    // sx and sy multiply the frame's own size, unlike sized, which takes the final size in design
    // units.
    void sprite(const std::string& n, double x, double y, double sx, double sy, double ax = 0.5, double ay = 0.5,
                double opacity = 1, bool flip = false) {
        const Frame* f = frame(n);
        if (f) put(f->surface, f->w, f->h, x, y, sx, sy, ax, ay, opacity, flip);
    }
    // Width and height are scaled separately, so a frame is stretched if the target has other
    // proportions.
    void sized(const std::string& n, double x, double y, double w, double h, double ax = 0.5, double ay = 0.5, double opacity = 1) {
        const Frame* f = frame(n);
        if (f) put(f->surface, f->w, f->h, x, y, w / f->w, h / f->h, ax, ay, opacity);
    }
    // Does for loose images what sized does for frames, taking the natural size from the loaded
    // surface. A missing file is skipped without a message.
    void img(const std::string& n, double x, double y, double w, double h, double ax = 0.5, double ay = 0.5, double opacity = 1) {
        cairo_surface_t* s = image(n);
        if (s) put(s, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), x, y,
                   w / cairo_image_surface_get_width(s), h / cairo_image_surface_get_height(s), ax, ay, opacity);
    }
    void label(const std::string& t, double x, double y, double size, RGB c, const char* family = "Comic Neue",
               double ax = 0.5) {
        cairo_t* k = cr();
        cairo_save(k);
        cairo_select_font_face(k, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(k, size * kZoom);
        cairo_text_extents_t e;
        cairo_text_extents(k, t.c_str(), &e);
        // Text does not pass through put, so zoom and the y flip are applied by hand here. ax is a
        // share of the text's advance: 0 starts at x, 1 ends there. The baseline is lowered by
        // 0.35 of the size to centre the letters roughly on y, which is 21 pixels for size 30.
        cairo_move_to(k, x * kZoom - ax * e.x_advance, (480 - y) * kZoom + size * kZoom * 0.35);
        color(k, c);
        cairo_show_text(k, t.c_str());
        cairo_restore(k);
    }
    double width(const std::string& n) {
        const Frame* f = frame(n);
        // The fallback of 1 keeps callers that divide by the result from dividing by zero.
        return f ? f->w : 1;
    }
    double height(const std::string& n) {
        const Frame* f = frame(n);
        return f ? f->h : 1;
    }
};

void titleMenu(Screen& s) {
    s.img("Images/MenuBg.jpg", 0, 0, 800, 480, 0, 0);
    s.img("Images/BlackBg.jpg", 0, 0, 800, 480, 0, 0, 120 / 255.0);
    // The scale makes Player_menu_1.png 350 units high but is applied to another frame, which
    // reaches that height only if both are equally tall.
    double k = 350 / s.height("Player_menu_1.png");
    s.sprite("Player_menu_3.png", 260, 250, k, k);
    s.sprite("button_play.png", 550, 320, 0.8, 0.6);
    s.sprite("btn_exit_game.png", 460, 170, 0.3, 0.3);
    s.sprite("btn_setting.png", 520, 170, 0.3, 0.3);
    s.sprite("btn_rateGame.png", 580, 170, 0.3, 0.3);
    s.sprite("btn_leaderBoard.png", 640, 170, 0.3, 0.3);
}

void levelSelection(Screen& s) {
    s.img("Images/BlackBg.jpg", 400, 240, 800, 480);
    s.img("Area/Area_1.png", 400, 240, 800, 320);
    s.sprite("btn_back.png", 50, 440, 0.3, 0.3);
    s.sprite("btn_store.png", 667, 440, 0.3, 0.3);
    s.sprite("button_playnow.png", 742, 440, 0.2, 0.3);
    double w = s.width("LevelUnlocked.png"), k = 45 / w;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) {
            // Numbers run from 1 to 50, row by row from the top. Up to 7 are drawn as unlocked, 3
            // as the selected one, and the rest as locked.
            int n = 10 * r + c + 1;
            double x = 130 + 60 * c, y = 360 - 60 * r;
            if (n <= 7) {
                s.sprite(n == 3 ? "LevelSelect.png" : "LevelUnlocked.png", x, y, k, k);
                // As k is 45 / w, the text size is 0.42 * 45 = 18.9 whatever the width of the
                // frame.
                s.label(std::to_string(n), x, y, 0.42 * w * k, n == 3 ? RGB{1, 0, 0} : RGB{0, 0, 0});
            } else {
                s.sprite("LevelLock.png", x, y, k, k);
            }
        }
    double iw = s.width("currentLevelIndicator1.png");
    // Column 6 of the top row is level 7, the last unlocked one. Adding 22.5, half of the 45-unit
    // button, and anchoring at the bottom makes the marker stand on its upper edge.
    s.sprite("currentLevelIndicator2.png", 130 + 60 * 6, 360 + 22.5, 20 / iw, 20 / iw, 0.5, 0);
    s.sprite("item_on.png", 387.5, 60, 10 / 24.0 + 0.15, 10 / 24.0 + 0.15);
    s.sprite("item_off.png", 402.5, 60, 10 / 24.0, 10 / 24.0);
}

// One character per cell, top row first: B brick, S stone, H ladder, c chain, g gold, D door, P
// hero, e enemy, and a dot for empty. The 12 rows of 20 must match the sizes in level, which also
// places some extras at fixed cells.
const char* kBoard[] = {
    "SSSSSSSSSSSSSSSSSSSS",
    "S..........c.......S",
    "S.g..ccccccc...D...S",
    "SBBBHBBB.....BBBBHBS",
    "S...H...........g.HS",
    "S...H..e....g.....HS",
    "SBBBBBBBBHBBBBBBBBBS",
    "S........H.........S",
    "S..P.....H...e..g..S",
    "SBBBBBSSSBBBBBBBBBBS",
    "SBBBBBBBBBBBBBBBBBBS",
    "SSSSSSSSSSSSSSSSSSSS",
};

void level(Screen& s, bool pause) {
    const int cols = 20, rows = 12;
    s.img("Images/BlackBg.jpg", 400, 240, 800, 480);
    s.img("Area/Area_1.png", 0, 0, cols * 40, rows * 40, 0, 0);
    s.img("Images/BlackBg.jpg", 0, 0, cols * 40, rows * 40, 0, 0, 150 / 255.0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The board is written from the top but drawn from the bottom, so the row index is
            // reversed. P in string 8, column 3, is met at r = 3 and drawn around (140, 140).
            char ch = kBoard[rows - 1 - r][c];
            double x = c * 40, y = r * 40;
            std::string tile;
            // Column and row pick one of five variants, so the pattern is the same on every run:
            // column 1, row 1 gives (3 + 1) % 5 + 1 = brick5.png.
            if (ch == 'B') tile = "brick" + std::to_string(1 + (c * 3 + r) % 5) + ".png";
            if (ch == 'S') tile = "stone" + std::to_string(1 + (c + r * 2) % 5) + ".png";
            if (ch == 'H') tile = "ladder.png";
            if (ch == 'c') tile = "chain.png";
            if (!tile.empty()) s.sized(tile, x, y, 40, 40, 0, 0);
            double cx = x + 20, cy = y + 20;
            if (ch == 'g') s.sprite("main_game_gold.png", cx, cy, 40 / s.height("main_game_gold.png"), 40 / s.height("main_game_gold.png"));
            if (ch == 'D') s.sprite("door_closed.png", cx, cy, 0.5, 0.5);
            if (ch == 'P') s.sized("Player_Walk_3.png", cx, cy, 40, 40);
            if (ch == 'e') s.sized("enemy_1_walk_2.png", cx, cy, 40, 40, 0.5, 0.5, 1);
        }
    // a hanging hero and a dug hole for the look
    s.sized("Player_Hang_1.png", 6 * 40 + 20, 9 * 40 + 20, 40, 40);
    s.sized("pu_coffin_empty.png", 3 * 40 + 20, 5 * 40 + 20, 30, 40);
    s.sprite("pu_coin_1.png", 11 * 40 + 20, 4 * 40 + 20, 0.5, 0.5);
    s.sprite("bh_in_1.png", 16 * 40 + 20, 1 * 40 + 20 + 40, 0.5, 0.5);
    s.sprite("increase_drill.png", 7 * 40 + 20, 5 * 40 + 20, 0.5, 0.5);
    // HUD
    double W = s.width("PauseButton.png");
    double pad = 191 / s.width("FourButtonBg.png");
    double R = 0.48 * s.width("FourButtonBg.png");
    double aw = s.width("button_right.png");
    // Sizes an arrow so that a square of its width has a quarter of the area of a circle with
    // radius R. After pad that is about 81 units, for a pad 191 wide.
    double ak = std::sqrt(3.14159265358979 * R * R * 0.25 / (aw * aw));
    s.sprite("FourButtonBg.png", 100, 110, pad, pad, 0.5, 0.5, 150 / 255.0);
    // Each arrow is anchored on its outer side, so its outer edge touches the circle of radius R *
    // pad, about 92 units from the centre.
    s.sprite("button_right_on.png", 100 + R * pad, 110, ak * pad, ak * pad, 1, 0.5, 200 / 255.0);
    s.sprite("button_up.png", 100, 110 + R * pad, ak * pad, ak * pad, 0.5, 1, 200 / 255.0);
    s.sprite("button_left.png", 100 - R * pad, 110, ak * pad, ak * pad, 0, 0.5, 200 / 255.0);
    s.sprite("button_down.png", 100, 110 - R * pad, ak * pad, ak * pad, 0.5, 0, 200 / 255.0);
    s.sprite("PauseButton.png", 760, 450, 40 / W, 40 / W, 0.5, 0.5, 100 / 255.0);
    s.sprite("btn_zoom.png", 760, 390, 40 / W, 40 / W, 0.5, 0.5, 100 / 255.0);
    s.sprite("btn_dig_left.png", 645, 85, 70 / W, 70 / W, 0.5, 0.5, 200 / 255.0);
    s.sprite("btn_dig_right.png", 745, 85, 70 / W, 70 / W, 0.5, 0.5, 200 / 255.0);
    s.sprite("btn_coffin.png", 745, 165, 60 / W, 60 / W, 0.5, 0.5, 180 / 255.0);
    s.sprite("btn_drill.png", 745, 245, 60 / W, 60 / W, 0.5, 0.5, 180 / 255.0);
    const char* icons[3] = {"pu_coffin.png", "pu_drill.png", "main_game_gold.png"};
    const char* values[3] = {"2", "1", "4"};
    for (int i = 0; i < 3; ++i) {
        double gx = 10 + 66 * i, gy = 445;
        s.sized("labelBg.png", gx, gy, 60, 30, 0, 0, 150 / 255.0);
        s.sized(icons[i], gx + 2, gy + 15, 24, 24, 0, 0.5);
        s.label(values[i], gx + 33, gy + 13, 20, RGB{0, 0, 0}, "Comic Neue", 0);
    }
    // The pause mock-up is the complete level with a dark veil and the panel on top, so this
    // return must stay after the level and its controls.
    if (!pause) return;
    s.img("Images/BlackBg.jpg", 400, 240, 800, 480, 0.5, 0.5, 200 / 255.0);
    s.img("Images/NoticeBg.png", 400, 240, 380, 250);
    s.img("Images/pause.png", 400, 340, 120, 40);
    s.sprite("menu_table.png", 280, 190, 0.6, 0.6);
    s.sprite("replay.png", 400, 190, 0.6, 0.6);
    s.sprite("resume_play.png", 520, 190, 0.6, 0.6);
    s.sprite("pause_sound.png", 280, 290, 0.3, 0.3);
    s.sprite("pause_music_off.png", 354, 290, 0.3, 0.3);
    s.sprite("btn_help.png", 428, 290, 0.3, 0.3);
}

void store(Screen& s) {
    s.img("Images/GreenBg.jpg", 400, 240, 800, 480);
    s.sprite("btn_back.png", 50, 445, 0.3, 0.3);
    s.sized("GoldLabelFrame.png", 790, 445, 135, 45, 1, 0.5);
    s.sprite("btn_getMoreGold.png", 625, 445, 0.3, 0.3);
    s.label("00040", 785, 442, 25, pal::white, "Comic Neue", 1);
    s.sized("StoreContainerBg.png", 400, 230, 780, 370);
    s.sized("MeassageBg.png", 600, 230, 350, 350);
    s.label("Use Coffin to", 460, 330, 30, RGB{0, 0, 0}, "Comic Neue", 0);
    s.label("trap enemy,", 460, 300, 30, RGB{0, 0, 0}, "Comic Neue", 0);
    s.label("max is 20 units", 460, 270, 30, RGB{0, 0, 0}, "Comic Neue", 0);
    double w = s.width("puBg.png"), h = s.height("puBg.png");
    s.sprite("puBg.png", 600, 120, 0.4, 0.3);
    s.label("BUY", 600, 120, 80 * 0.3, RGB{0, 0, 0});
    for (int i = 0; i < 2; ++i) {
        double x = 60 + 90 * i, y = 350;
        s.sized("puBg.png", x, y, 75, 100);
        const char* icon = i ? "pu_drill.png" : "pu_coffin.png";
        double iw = s.width(icon), ih = s.height(icon);
        (void)iw;
        (void)ih;
        // y - 50 is the bottom of the 100-unit card, and 100 / h converts the frame's pixels to
        // card units. If h were 200, the icon would sit at 300 + 120 * 100 / 200 = 360 and the
        // price tag's lower edge at 307.5.
        s.sized(icon, x, y - 50 + (h * 0.5 + 20) * 100 / h, 60, 60);
        s.sized("PuPriceBg.png", x, y - 50 + 15 * 100 / h, 40, 20, 0.5, 0);
        s.label("20", x, y - 50 + 15 * 100 / h + 8, 14, pal::white);
    }
    (void)w;
    s.sprite("puSelected.png", 60, 350, 0.25, 0.5);
    s.label("Powerups", 25, 150 + 10, 20, RGB{0, 0, 0}, "Comic Neue", 0);
    // The anchor (0, 1) hangs the box from its top left corner, just below the caption.
    s.sized("PowerUpSummaryBg.png", 25, 148, 200, 50, 0, 1);
    s.sprite("pu_coffin.png", 60, 125, 40 / s.height("pu_coffin.png"), 40 / s.height("pu_coffin.png"));
    s.label("3", 83, 117, 20, RGB{0, 0, 0}, "Comic Neue", 0);
    s.sprite("pu_drill.png", 155, 125, 0.5, 0.5);
    s.label("1", 178, 117, 20, RGB{0, 0, 0}, "Comic Neue", 0);
}

}  // namespace

void writePreviews(const std::vector<const Sheet*>& sheets, const std::string& root, const std::string& dir) {
    auto make = [&](const std::string& name, const std::function<void(Screen&)>& draw) {
        Screen s;
        s.root = root;
        for (const Sheet* sh : sheets)
            for (const Frame& f : sh->frames()) s.frames[f.name] = &f;
        cairo_set_source_rgb(s.cr(), 0, 0, 0);
        cairo_paint(s.cr());
        draw(s);
        cairo_surface_flush(s.canvas.surface);
        writePng(s.canvas.surface, dir + "/" + name);
    };
    make("title.png", titleMenu);
    make("levels.png", levelSelection);
    // make passes only the screen, so a small lambda supplies the pause flag.
    make("level.png", [](Screen& s) { level(s, false); });
    make("pause.png", [](Screen& s) { level(s, true); });
    make("store.png", store);
}

}  // namespace art
