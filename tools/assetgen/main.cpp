// assetgen: draws every sheet and image of the game and synthesizes every sound.
//
//   assetgen --out assets --contact docs/contact_sheet.png [--skip-sounds]
//
// Writes the seven sheets (plist + png) at the asset root, Images/ and Area/, Audio/,
// and a contact sheet showing every frame with its name.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "Art.h"
#include "Preview.h"
#include "Sound.h"

using namespace art;

namespace {

// Fills the rectangle with 8-pixel squares in two light greys, picked by whether column plus row
// is odd. The clip trims the last row and column when the size is not a multiple of 8, and the
// save and restore pair keeps that clip from cutting off whatever the caller draws next.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i) {
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            double g = ((i + j) % 2) ? 0.82 : 0.93;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// The y given here is the text baseline, not the top of the letters, so callers add room for the
// height. The dark source colour stays set on the context afterwards; callers must set their own
// source before painting again.
void label(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    cairo_show_text(cr, s.c_str());
}

// Works in two passes: the first adds up the heights to size the canvas, the second draws with the
// same steps. A row height or heading size changed in one pass must change in the other, or the
// bottom of the page is cut off or left blank.
bool writeContactSheet(const std::vector<const Sheet*>& sheets, const std::vector<ImageInfo>& images,
                       const std::vector<SoundInfo>& sounds, const std::string& root, const std::string& path) {
    // 1560 / 130 gives 12 columns. Each cell shows a checker 120 wide (box + 16), which leaves a
    // 10-pixel gap; the last one starts at 10 + 11 * 130 = 1440 and ends exactly at the page edge.
    const int W = 1560, cellW = 130, cellH = 132, box = 104, cols = W / cellW;
    // measure
    int y = 20;
    for (const Sheet* s : sheets) {
        // Rounds up to whole rows: 24 frames need 2 rows, 25 need 3, and an empty sheet needs
        // none.
        int rows = int((s->frames().size() + cols - 1) / cols);
        y += 36 + rows * cellH;
    }
    int imgRows = int((images.size() + 3) / 4);
    y += 36 + imgRows * 230;
    // Three sounds share a 22-pixel line, and the last 20 is the bottom margin. With no sounds
    // only the heading takes space.
    y += 36 + int((sounds.size() + 2) / 3) * 22 + 20;
    Canvas c(W, y);
    cairo_t* cr = c.cr;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    y = 20;
    for (const Sheet* s : sheets) {
        char head[160];
        std::snprintf(head, sizeof head, "%s.plist  (%s.png %dx%d, %zu frames)", s->name().c_str(), s->name().c_str(),
                      s->textureWidth(), s->textureHeight(), s->frames().size());
        label(cr, head, 10, y + 20, 18, true);
        y += 36;
        int i = 0;
        for (const Frame& f : s->frames()) {
            double x0 = 10 + (i % cols) * cellW, y0 = y + (i / cols) * cellH;
            checker(cr, x0, y0, box + 16, box);
            // Fits the frame in the box but never enlarges it more than twice. A 208x52 frame gets
            // min(0.5, 2, 2) = 0.5, while a 20x20 one stops at 2 and is drawn 40x40.
            double k = std::min({double(box) / f.w, double(box) / f.h, 2.0});
            cairo_save(cr);
            // The translation comes before the scale, so the centring offset is in page pixels and
            // is not itself scaled.
            cairo_translate(cr, x0 + (box + 16 - f.w * k) / 2, y0 + (box - f.h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, f.surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            std::string n = f.name;
            // Names up to 21 bytes stay whole; longer ones keep 20 and gain an ellipsis, to stay
            // within the column.
            if (n.size() > 21) n = n.substr(0, 20) + "…";
            label(cr, n, x0, y0 + box + 12, 9.5);
            char sz[32];
            std::snprintf(sz, sizeof sz, "%dx%d", f.w, f.h);
            label(cr, sz, x0, y0 + box + 23, 8.5);
            ++i;
        }
        y += int((s->frames().size() + cols - 1) / cols) * cellH;
    }
    label(cr, "Images", 10, y + 20, 18, true);
    y += 36;
    for (size_t i = 0; i < images.size(); ++i) {
        double x0 = 10 + (i % 4) * 385, y0 = y + (i / 4) * 230;
        std::string file = root + "/" + images[i].path;
        // An image that cannot be loaded leaves its picture area blank, but its caption is still
        // drawn from the ImageInfo, so the grid keeps its order.
        if (cairo_surface_t* cs = loadImageSurface(file)) {
            const int w = cairo_image_surface_get_width(cs), h = cairo_image_surface_get_height(cs);
            checker(cr, x0, y0, 360, 200);
            // Unlike the frames, images have no upper limit on the scale, so a small one grows
            // until it touches the 360x200 area.
            double k = std::min(360.0 / w, 200.0 / h);
            cairo_save(cr);
            cairo_translate(cr, x0 + (360 - w * k) / 2, y0 + (200 - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, cs, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(cs);
        }
        char t[200];
        std::snprintf(t, sizeof t, "%s  %dx%d", images[i].path.c_str(), images[i].w, images[i].h);
        label(cr, t, x0, y0 + 216, 11);
    }
    y += imgRows * 230;
    label(cr, "Sounds", 10, y + 20, 18, true);
    y += 36;
    for (size_t i = 0; i < sounds.size(); ++i) {
        char t[200];
        std::snprintf(t, sizeof t, "%s  %.2f s%s", sounds[i].path.c_str(), sounds[i].seconds, sounds[i].loops ? "  (loops)" : "");
        label(cr, t, 10 + (i % 3) * 515, y + (i / 3) * 22 + 14, 12);
    }
    // Finishes pending cairo drawing so that the surface's pixels are complete before they are
    // written out.
    cairo_surface_flush(c.surface);
    return writePng(c.surface, path);
}

// Frames whose name contains `pattern`, enlarged, for a close look while drawing.
void writeZoom(const std::vector<const Sheet*>& sheets, const std::string& pattern, double scale, const std::string& path) {
    // Points into the frames of the caller's sheets, which must stay alive and unchanged until the
    // drawing is done.
    std::vector<const Frame*> hits;
    for (const Sheet* s : sheets) {
        // A pattern such as "sheet:NAME" takes that whole sheet whatever the frame sizes. Any
        // other pattern matches part of a frame name and passes over frames wider than 200, unless
        // the pattern itself contains "menu".
        const bool wholeSheet = pattern == "sheet:" + s->name();
        for (const Frame& f : s->frames())
            if (wholeSheet ||
                (f.name.find(pattern) != std::string::npos && (f.w <= 200 || pattern.find("menu") != std::string::npos)))
                hits.push_back(&f);
    }
    // With no match no file is written, and the cell size below is never left at zero for the
    // division.
    if (hits.empty()) return;
    int cw = 0, ch = 0;
    for (const Frame* f : hits) {
        // Every cell has the size of the largest enlarged frame plus 8: a 2-pixel border on each
        // side and a 4-pixel gap. A widest frame of 50 at scale 3 gives cells 158 wide, so up to
        // 10 columns.
        cw = std::max(cw, int(f->w * scale) + 8);
        ch = std::max(ch, int(f->h * scale) + 8);
    }
    // A cell wider than 1600 would give zero columns, so at least one is kept.
    int cols = std::max(1, std::min(int(hits.size()), 1600 / cw));
    int rows = int((hits.size() + cols - 1) / cols);
    Canvas c(cols * cw, rows * ch);
    for (size_t i = 0; i < hits.size(); ++i) {
        double x0 = (i % cols) * cw, y0 = (i / cols) * ch;
        checker(c.cr, x0, y0, cw - 4, ch - 4);
        cairo_save(c.cr);
        cairo_translate(c.cr, x0 + 2, y0 + 2);
        cairo_scale(c.cr, scale, scale);
        cairo_set_source_surface(c.cr, hits[i]->surface, 0, 0);
        cairo_paint(c.cr);
        cairo_restore(c.cr);
    }
    cairo_surface_flush(c.surface);
    writePng(c.surface, path);
}

}  // namespace

// Exits with 2 on a bad command line, 1 when a sheet, a sound or the contact sheet fails, and 0
// otherwise. A failure does not stop the run; the remaining outputs are still attempted.
int main(int argc, char** argv) {
    std::string out = "assets", contact, zoomPattern, zoomPath, previewDir;
    double zoomScale = 3;
    bool sounds = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else if (!std::strcmp(argv[i], "--contact") && i + 1 < argc)
            contact = argv[++i];
        else if (!std::strcmp(argv[i], "--zoom") && i + 3 < argc) {
            // Takes three values, hence the i + 3 check above; with fewer the option falls through
            // to the usage message.
            zoomPattern = argv[++i];
            zoomScale = std::atof(argv[++i]);
            zoomPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--preview") && i + 1 < argc) {
            previewDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--skip-sounds"))
            sounds = false;
        else {
            std::fprintf(stderr, "usage: assetgen [--out DIR] [--contact PNG] [--skip-sounds] [--zoom NAMEPART SCALE PNG] [--preview DIR]\n");
            return 2;
        }
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    std::vector<Sheet> sheets;
    sheets.push_back(buildGameUI());
    sheets.push_back(buildEnvironment());
    sheets.push_back(buildExplosions());
    sheets.push_back(buildPlayer());
    sheets.push_back(buildEnemySheet());
    sheets.push_back(buildPowerUps());
    sheets.push_back(buildMenuPlayer());
    bool ok = true;
    // Holds pointers to the elements of sheets, so nothing may be added to that vector from here
    // on.
    std::vector<const Sheet*> written;
    for (Sheet& s : sheets) {
        if (!s.write(out)) ok = false;
        std::printf("%-18s %4dx%-4d %zu frames\n", (s.name() + ".plist").c_str(), s.textureWidth(), s.textureHeight(), s.frames().size());
        written.push_back(&s);
    }
    // A zoom run ends after the sheets, skipping images, sounds, previews and the contact sheet.
    if (!zoomPath.empty()) {
        writeZoom(written, zoomPattern, zoomScale, zoomPath);
        return 0;
    }
    // Must come before the contact sheet, which loads these images back from the output folder.
    std::vector<ImageInfo> images = writeImages(out);
    std::vector<SoundInfo> sfx;
    if (sounds) {
        sfx = writeSounds(out);
        for (const SoundInfo& s : sfx)
            if (!s.ok) ok = false;
    }
    if (!previewDir.empty()) writePreviews(written, out, previewDir);
    if (!contact.empty() && !writeContactSheet(written, images, sfx, out, contact)) ok = false;
    IMG_Quit();
    return ok ? 0 : 1;
}
