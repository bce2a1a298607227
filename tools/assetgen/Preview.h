#pragma once
#include <string>
#include <vector>

#include "Sheet.h"

namespace art {
// Mock-ups of the title, level selection, a level, the pause popup and the store.
void writePreviews(const std::vector<const Sheet*>& sheets, const std::string& root, const std::string& dir);
}  // namespace art
