#pragma once
// The dump members of the screens around the levels: "popups" (the kinds of the open
// popups, tag 6000) and "notices" (the kinds of the open notices, tag 7000).
#include "app/StateDump.h"

void writeMenuDump(app::JsonWriter& w);
