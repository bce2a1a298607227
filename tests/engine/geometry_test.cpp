/*
 * Pins down the edge cases of the engine's rectangle and affine transform maths. The rectangle
 * tests walk tables of cases and treat borders as part of the rectangle, so touching counts as a
 * hit. The transform tests fix the order in which concat composes and what inverse gives back,
 * even for a transform that has no inverse.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Geometry.h"

using eng::AffineTransform;
using eng::Rect;
using eng::Vec2;

namespace {

struct IntersectCase {
    const char* what;
    Rect a, b;
    bool expected;
};

TEST(Geometry, RectanglesIntersectWhenOverlappingOrTouching) {
    // Rect::ZERO stands for the single point (0,0) here, not for "nothing": Rect(-5, 0, 10, 10)
    // spans x -5 to 5 with its lower edge on y 0, so it hits.
    const IntersectCase cases[] = {
        {"overlap", Rect(0, 0, 40, 40), Rect(20, 20, 40, 40), true},
        {"share the right edge", Rect(0, 0, 40, 40), Rect(40, 0, 40, 40), true},
        {"share the top edge", Rect(0, 0, 40, 40), Rect(0, 40, 40, 40), true},
        {"touch at a corner", Rect(0, 0, 40, 40), Rect(40, 40, 10, 10), true},
        {"one inside the other", Rect(0, 0, 100, 100), Rect(10, 10, 5, 5), true},
        {"gap to the right", Rect(0, 0, 40, 40), Rect(40.01f, 0, 40, 40), false},
        {"gap above", Rect(0, 0, 40, 40), Rect(0, 40.01f, 40, 40), false},
        {"gap to the left", Rect(100, 100, 10, 10), Rect(0, 100, 99.9f, 10), false},
        {"zero rect touching its origin corner", Rect::ZERO, Rect(0, 0, 10, 10), true},
        {"zero rect on an edge through the origin", Rect::ZERO, Rect(-5, 0, 10, 10), true},
        {"zero rect away from the origin", Rect::ZERO, Rect(1, 1, 10, 10), false},
        {"zero rect and a rect below the origin", Rect::ZERO, Rect(-10, -10, 5, 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersectsRect(c.b), c.expected) << c.what;
        // The swapped call catches a comparison that is inclusive on one side only.
        EXPECT_EQ(c.b.intersectsRect(c.a), c.expected) << c.what << " (swapped)";
    }
}

TEST(Geometry, RectContainsPointsOnItsEdges) {
    const Rect r(10, 20, 40, 30);
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{30, 35}, true},   {{10, 35}, true},    {{50, 35}, true},   {{30, 20}, true},
        {{30, 50}, true},   {{10, 20}, true},    {{50, 50}, true},   {{9.99f, 35}, false},
        {{50.01f, 35}, false}, {{30, 19.99f}, false}, {{30, 50.01f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Geometry, TransformConcatAppliesInnerFirstAndInverseUndoesIt) {
    AffineTransform scale;  // x2, y3
    scale.a = 2;
    scale.d = 3;
    AffineTransform move;  // +10, +20
    move.tx = 10;
    move.ty = 20;
    const Vec2 p(1, 1);
    // The argument of concat acts first: (1,1) moves to (11,21), then scales to (22,63).
    const Vec2 moveThenScale = scale.concat(move).apply(p);
    EXPECT_FLOAT_EQ(moveThenScale.x, 22.f);
    EXPECT_FLOAT_EQ(moveThenScale.y, 63.f);
    // The other way round, (1,1) scales to (2,3), then moves to (12,23).
    const Vec2 scaleThenMove = move.concat(scale).apply(p);
    EXPECT_FLOAT_EQ(scaleThenMove.x, 12.f);
    EXPECT_FLOAT_EQ(scaleThenMove.y, 23.f);

    AffineTransform rot;  // 90 degrees with a shear-free scale and a move
    rot.a = 0;
    rot.b = -2;
    rot.c = 2;
    rot.d = 0;
    rot.tx = 5;
    rot.ty = -7;
    const AffineTransform t = rot.concat(move);
    const Vec2 back = t.inverse().apply(t.apply(Vec2(3.5f, -8.f)));
    EXPECT_NEAR(back.x, 3.5f, 1e-4);
    EXPECT_NEAR(back.y, -8.f, 1e-4);
}

TEST(Geometry, CollapsedTransformMapsEveryPointOutsideAnyRect) {
    AffineTransform collapsed;
    collapsed.a = 0;
    collapsed.d = 0;
    // Both scales are zero, so all points land on one spot and no true inverse exists. Whatever
    // inverse returns must still put the point outside even this large rectangle.
    const Vec2 p = collapsed.inverse().apply(Vec2(1, 1));
    EXPECT_FALSE(Rect(-1000, -1000, 2000, 2000).containsPoint(p));
}

}  // namespace
