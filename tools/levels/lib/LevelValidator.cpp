/*
 * Checks a level board against a set of playability rules and returns the broken ones as a list,
 * so an empty list means none was broken. The board's size and the number of its codes are tested
 * first, and a failure there ends the run, because the later checks look cells up by column and
 * row. Those later checks share one Checker, which reads the level and gathers their findings in a
 * single list. Level text is parsed first and goes through the same checks only when reading gave
 * no errors.
 */
#include "LevelValidator.h"

namespace lvl {

// Only col decides whether the cell prefix appears; a problem about the whole board carries -1 and
// starts directly with its rule name.
std::string Problem::text() const {
    std::string out;
    if (col >= 0) out = "cell (" + std::to_string(col) + "," + std::to_string(row) + "): ";
    return out + rule + ": " + message;
}

namespace {

// Holds the level by reference, so the level must outlive the checker. The methods rely on
// validate having accepted the size and code count: checkRing reads row 1 and checkSpawnRow reads
// row rows - 2.
struct Checker {
    const Level& level;
    std::vector<Problem> problems;

    void add(const std::string& rule, int c, int r, const std::string& msg) {
        problems.push_back(Problem{rule, c, r, msg});
    }

    // Codes from 0 to code::ExitMarker pass without a finding, except the dug hole. An entry
    // hole's code also carries the cell where it comes out, so that target is checked as well, but
    // the finding names the entry hole's cell.
    void checkCodes() {
        for (int r = 0; r < level.rows; ++r) {
            for (int c = 0; c < level.cols; ++c) {
                int k = level.at(c, r);
                if (k < 0) {
                    add("unknown-code", c, r, "code " + std::to_string(k) + " is not a cell code");
                } else if (k == code::DugHole) {
                    add("unknown-code", c, r, "code 1 (a dug hole) is made by digging, not written in a level");
                } else if (k > code::ExitMarker && k < code::EntryBase) {
                    add("unknown-code", c, r, "code " + std::to_string(k) + " is not a cell code");
                } else if (isEntryCode(k)) {
                    Cell e = Level::entryExit(k);
                    // The bounds test must come first, since the next two branches look up the
                    // exit cell. The chain reports at most one fault for each entry hole.
                    if (!level.inside(e.col, e.row)) {
                        add("exit-outside", c, r,
                            "the entry hole's exit (" + std::to_string(e.col) + "," + std::to_string(e.row) +
                                ") is outside the board");
                    } else if (isSolid(level.tile(e.col, e.row))) {
                        add("exit-blocked", c, r,
                            "the entry hole's exit (" + std::to_string(e.col) + "," + std::to_string(e.row) +
                                ") is a brick or stone");
                    } else if (isEntryCode(level.at(e.col, e.row))) {
                        add("exit-on-entry", c, r,
                            "the entry hole's exit (" + std::to_string(e.col) + "," + std::to_string(e.row) +
                                ") is another entry hole");
                    }
                }
            }
        }
    }

    void checkStart() {
        int c = level.startCol, r = level.startRow;
        if (!level.inside(c, r)) {
            add("start-outside", c, r, "the player's start is outside the board");
        } else if (isSolid(level.tile(c, r))) {
            add("start-blocked", c, r, "the player starts inside a brick or stone");
        }
    }

    void checkElements() {
        int doors = 0, gold = 0;
        // Position does not matter for counting, so this walks the flat list; a missing door or
        // missing gold has no cell to name, hence the -1 values.
        for (int k : level.codes) {
            if (k == code::Door) ++doors;
            if (k == code::Gold) ++gold;
        }
        if (doors == 0) add("no-door", -1, -1, "the level has no exit door (code 14)");
        if (gold == 0) add("no-gold", -1, -1, "the level has no gold (code 15), so the door never opens");
        if (doors > 1) {
            // The game keeps only the last door; the others would never open.
            bool first = true;
            // The first door in list order is passed over and each later one reported: doors at
            // indexes 20, 45 and 70 give findings for 45 and 70.
            for (int i = 0; i < static_cast<int>(level.codes.size()); ++i) {
                if (level.codes[i] != code::Door) continue;
                if (first) {
                    first = false;
                    continue;
                }
                Cell cell = level.cellOf(i);
                add("several-doors", cell.col, cell.row, "a second exit door; a level has exactly one");
            }
        }
        if (level.enemies < 0) add("enemy-count", -1, -1, "eneqty is negative");
    }

    // One empty cell is enough, and a ladder or chain does not count as one. Columns 0 and cols -
    // 1 belong to the ring and are left out. With 16 rows the row tested is 14; a failure is
    // pinned to column 1 though it concerns the whole row.
    void checkSpawnRow() {
        int r = level.rows - 2;
        for (int c = 1; c <= level.cols - 2; ++c)
            if (level.tile(c, r) == Tile::Empty) return;
        add("spawn-row-full", 1, r,
            "the spawn row (row " + std::to_string(r) + ", second from the top) has no open cell in columns 1 to " +
                std::to_string(level.cols - 2));
    }

    // The outer ring holds everyone in. Sides and top are solid: a character in
    // the top row would make the movement rules look at cells above the board.
    // The floor is solid and cannot be dug away: a brick there with open space
    // above it could be dug and dropped through.
    void checkRing() {
        // This loop covers the corners too, so the top and floor loops run from column 1 to cols -
        // 2 and do not report a corner again. An entry hole is refused here even where its tile
        // counts as solid.
        for (int r = 0; r < level.rows; ++r) {
            for (int c : {0, level.cols - 1}) {
                if (!isSolid(level.tile(c, r)) || isEntryCode(level.at(c, r)))
                    add("side-open", c, r, "the side columns must be brick or stone");
            }
        }
        int top = level.rows - 1;
        for (int c = 1; c < level.cols - 1; ++c) {
            Tile t = level.tile(c, top);
            // Tested before the general case so that a ladder gets its own rule name and not
            // top-open as well.
            if (t == Tile::Ladder) add("ladder-top", c, top, "a ladder in the top row leads off the board");
            else if (!isSolid(t)) add("top-open", c, top, "the top row must be brick or stone");
        }
        for (int c = 1; c < level.cols - 1; ++c) {
            Tile t = level.tile(c, 0);
            if (!isSolid(t)) {
                add("floor-open", c, 0, "the floor (row 0) must be brick or stone");
            } else if (t == Tile::Brick) {
                // Another brick above is not enough cover: brick at both (5,0) and (5,1) is
                // reported, while stone at (5,1) is accepted.
                Tile above = level.tile(c, 1);
                if (above != Tile::Stone && above != Tile::Ladder && above != Tile::Chain)
                    add("floor-diggable", c, 0,
                        "a floor brick can be dug out from row 1; use stone, or keep stone, a ladder or a chain above "
                        "it");
            }
        }
    }
};

}  // namespace

std::vector<Problem> validate(const Level& level) {
    Checker ch{level, {}};
    if (level.cols < kMinCols || level.rows < kMinRows || level.cols > kMaxCols || level.rows > kMaxRows) {
        ch.add("size", -1, -1,
               "the board is " + std::to_string(level.cols) + " x " + std::to_string(level.rows) +
                   "; columns must be " + std::to_string(kMinCols) + " to " + std::to_string(kMaxCols) +
                   " and rows " + std::to_string(kMinRows) + " to " + std::to_string(kMaxRows));
        return ch.problems;
    }
    // The size limits already hold here, so neither factor is negative and the product is at most
    // 200 * 100 = 20000. A 28 x 16 board needs 448 codes.
    size_t want = static_cast<size_t>(level.cols) * level.rows;
    if (level.codes.size() != want) {
        ch.add("code-count", -1, -1,
               "\"tilarr\" holds " + std::to_string(level.codes.size()) + " codes; a " + std::to_string(level.cols) +
                   " x " + std::to_string(level.rows) + " board needs " + std::to_string(want));
        return ch.problems;
    }
    // Each check only reads the level and appends, so this order sets the order of the findings
    // and nothing else.
    ch.checkCodes();
    ch.checkStart();
    ch.checkElements();
    ch.checkRing();
    ch.checkSpawnRow();
    return ch.problems;
}

// Each read error becomes a problem under the rule "file" with no cell, so callers handle
// unreadable text and broken rules alike.
std::vector<Problem> validateJson(const std::string& text) {
    JsonReadResult read = fromJson(text);
    std::vector<Problem> problems;
    for (const auto& e : read.errors) problems.push_back(Problem{"file", -1, -1, e});
    // A file whose members could not be read is not checked further: any other
    // finding would be about values the game never sees.
    if (!problems.empty()) return problems;
    return validate(read.level);
}

}  // namespace lvl
