/*
 * Pins down the arithmetic of the integer, float and 16-bit rectangles and of the point and vector
 * types. Most checks concern edges: which border belongs to a rectangle, what overflows, and how
 * fractions are cut when floats become integers. The last test covers reading a vector from text.
 */
#include "core/math/Rect.h"

#include <gtest/gtest.h>

using namespace kt::core;

TEST(Rect, ContainsIsHalfOpen)
{
    const CRect r(10, 20, 30, 40);
    struct Case {
        int x, y;
        bool inside;
    };
    // The left and top edges belong to the rectangle, the right and bottom ones don't: x runs from
    // 10 to 10 + 30 - 1 = 39, and y from 20 to 59.
    const Case cases[] = {
        {10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false}, {9, 20, false}, {10, 19, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(CRect().Contains(0, 0));

    const CRectF f(10.0f, 20.0f, 30, 40);
    for (const Case& c : cases)
        EXPECT_EQ(f.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Rect, Intersect)
{
    struct Case {
        CRect a, b, expected;
    };
    // Touching rectangles keep the position of the shared edge, while a gap on one axis is enough
    // to give all zeros, as in the last case.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},   // touching: width 0
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {}},             // apart: zero rectangle
        {{0, 0, 10, 10}, {5, -5, 10, 10}, {5, 0, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersect(c.b), c.expected);
        EXPECT_EQ(c.b.Intersect(c.a), c.expected);
    }
}

TEST(Rect, SumsOfValuesFromFilesDoNotOverflow)
{
    // The right edge would be 4000000000, beyond the 32-bit limit of 2147483647, so a plain int
    // sum of X and Width can't be used.
    const CRect huge(2000000000, 0, 2000000000, 10);
    EXPECT_TRUE(huge.Contains(2100000000, 5));
    EXPECT_EQ(huge.Intersect(CRect(2100000000, 0, 10, 10)), CRect(2100000000, 0, 10, 10));
}

TEST(Rect, FromCornersTruncates)
{
    // The corners may come in either order. Fractions are cut toward zero, so -1.9 below becomes
    // -1, where rounding down would give -2.
    EXPECT_EQ(CRect(CVector2(5.7f, 2.2f), CVector2(1.5f, 8.9f)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CRect(CVector2(1.5f, 8.9f), CVector2(5.7f, 2.2f)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CRect(1.9f, -1.9f, 3, 4), CRect(1, -1, 3, 4));

    const CRectF f = CRectF::FromCorners(CVector2(5.5f, 2.0f), CVector2(1.5f, 8.0f));
    EXPECT_FLOAT_EQ(f.X, 1.5f);
    EXPECT_FLOAT_EQ(f.Y, 2.0f);
    EXPECT_FLOAT_EQ(f.Width, 4.0f);
    EXPECT_FLOAT_EQ(f.Height, 6.0f);

    CRect r;
    r.SetFromRectF(CRectF(-1.5f, 2.5f, 3.9f, 4.1f));
    EXPECT_EQ(r, CRect(-1, 2, 3, 4));
}

TEST(Rect, ShortRectCutsTo16Bits)
{
    CShortRect s(CRect(70000, -2, 3, 40000));
    // Only the low 16 bits stay: 70000 - 65536 = 4464, and 40000 is above 32767, so it turns
    // negative.
    EXPECT_EQ(s.X, 4464);
    EXPECT_EQ(s.Y, -2);
    EXPECT_EQ(s.Width, 3);
    EXPECT_EQ(s.Height, 40000 - 65536);
    s.Clear();
    EXPECT_EQ(s, CShortRect());
}

TEST(Vector2, PointAndVectorConversions)
{
    EXPECT_EQ(CPoint(CVector2(-1.7f, 2.9f)), CPoint(-1, 2));
    const CVector2 v(CPoint(3, -4));
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    EXPECT_EQ(CPoint(7, -7).Divided(2), CPoint(3, -3));
    const CVector2 w = 2.0f * CVector2(1, 2) - CVector2(1, 1) / 2.0f;
    EXPECT_FLOAT_EQ(w.X, 1.5f);
    EXPECT_FLOAT_EQ(w.Y, 3.5f);
}

TEST(Vector2, ParseVector2)
{
    struct Case {
        const char* text;
        float x, y;
        bool whole; // two numbers and nothing more
    };
    // A sign can start the second number without a space, and exponents and hexadecimal are read.
    // Trailing text clears the flag but keeps the numbers already read.
    const Case cases[] = {
        {"1.5 2", 1.5f, 2.0f, true},         {"  -3   4.25 ", -3.0f, 4.25f, true}, {"3", 3.0f, 0.0f, false},
        {"x", 0.0f, 0.0f, false},            {"", 0.0f, 0.0f, false},             {"7 y", 7.0f, 0.0f, false},
        {"1e3\t0x10", 1000.0f, 16.0f, true}, {"-0.5-2", -0.5f, -2.0f, true},      {"1 2 3", 1.0f, 2.0f, false},
        {"4 5px", 4.0f, 5.0f, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a parser that leaves the flag unset
        // fails.
        bool whole = !c.whole;
        const CVector2 v = ParseVector2(c.text, &whole);
        EXPECT_FLOAT_EQ(v.X, c.x) << c.text;
        EXPECT_FLOAT_EQ(v.Y, c.y) << c.text;
        EXPECT_EQ(whole, c.whole) << c.text;
    }
    EXPECT_FLOAT_EQ(ParseVector2(nullptr).X, 0.0f);
}
