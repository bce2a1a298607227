#pragma once
#include <string>
#include <vector>

#include "Sheet.h"

#include <cairo.h>

namespace art {
// An image file (PNG, JPEG) as a premultiplied Cairo surface; nullptr if it does not load.
// The caller destroys it.
cairo_surface_t* loadImageSurface(const std::string& path);
// Mock-ups of the title, level selection, a level, the pause popup and the store.
void writePreviews(const std::vector<const Sheet*>& sheets, const std::string& root, const std::string& dir);
}  // namespace art
