/*
 * Checks colours with float channels: conversion to hue, saturation and value and back, conversion
 * to byte channels and back, and arithmetic. Hue is a fraction of a full turn, so green is at one
 * third. Float results are compared with a tolerance where rounding can creep in, and exactly
 * where a value has to come out as given.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(ColorTest, HsvKnownValuesAndRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // For 0.2, 0.4, 0.3 the spread is 0.2, so saturation is 0.2 / 0.4 = 0.5 and hue is (2 + 0.1 /
    // 0.2) / 6 = 0.4166667. Greys have no spread, and their hue and saturation are expected to be
    // 0.
    const Case cases[] = {
        {Color::red, 0.0f, 1.0f, 1.0f},
        {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::magenta, 5.0f / 6.0f, 1.0f, 1.0f},
        {{0.5f, 0.5f, 0.5f}, 0.0f, 0.0f, 0.5f},
        {Color::black, 0.0f, 0.0f, 0.0f},
        {{0.2f, 0.4f, 0.3f}, 0.4166667f, 0.5f, 0.4f},
        {{0.9f, 0.1f, 0.5f}, 0.9166667f, 0.8888889f, 0.9f},
    };
    for (const Case& c : cases) {
        // -1 lies outside the results' range, so an output that was never written would fail the
        // checks.
        float h = -1.0f;
        float s = -1.0f;
        float v = -1.0f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
        EXPECT_EQ(back.a, 1.0f);
    }
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1.0f, 1.0f) == Color::red);  // hue 1 wraps to red
    // By default a value above 1 is kept.
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f).r, 2.0f);
    // At hue 0.5 red is the lowest channel, 2 * (1 - 0.5) = 1.
    EXPECT_EQ(Color::HSVToRGB(0.5f, 0.5f, 2.0f, false).r, 1.0f);
}

TEST(ColorTest, Color32RoundsHalvesToEvenAndClamps) {
    struct Case {
        float channel;
        int byte;
    };
    // Values outside 0 to 1 end at 0 or 255. 0.999 gives 254.745, which rounds up to 255 and is
    // not cut to 254.
    const Case cases[] = {{0.0f, 0},   {1.0f, 255},  {-1.0f, 0}, {1.5f, 255}, {0.5f, 128},  // 127.5 to even
                          {0.3f, 76},                                                       // 76.5 to even
                          {0.7f, 178},                                                      // 178.5 to even
                          {0.2f, 51},  {0.999f, 255}};
    for (const Case& c : cases) {
        const Color32 c32 = Color(c.channel, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(c32.r, c.byte) << c.channel;
        EXPECT_EQ(c32.a, 255);
    }
    // The way back divides by 255, so 51 gives 0.2.
    const Color back = Color32(51, 255, 0, 128);
    EXPECT_FLOAT_EQ(back.r, 0.2f);
    EXPECT_EQ(back.g, 1.0f);
    EXPECT_EQ(back.b, 0.0f);
    EXPECT_FLOAT_EQ(back.a, 128.0f / 255.0f);
}

TEST(ColorTest, ArithmeticComparisonAndConstants) {
    // Equality accepts a gap of 0.000004 in a channel but not one of 0.01.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1.0f) == Color(0.500004f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1.0f) != Color(0.5f, 0.5f, 0.5f, 0.99f));
    EXPECT_EQ(Color::yellow.g, 235.0f / 255.0f);
    EXPECT_EQ(Color::clear.a, 0.0f);
    // Lerp limits the fraction to 1, so 2 gives the end colour.
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2.0f) == Color::white);
    // Scaling white by 0.5 halves its alpha too, so halfway from black the alpha is (1 + 0.5) / 2
    // = 0.75.
    EXPECT_TRUE(Color::LerpUnclamped(Color::black, Color::white * 0.5f, 0.5f) == Color(0.25f, 0.25f, 0.25f, 0.75f));
    EXPECT_TRUE(Color::red * Color::gray == Color(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
    EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
    // Channels are weighted, not averaged: full green alone gives 0.587, while white gives 1.
    EXPECT_FLOAT_EQ(Color::green.grayscale(), 0.587f);
}

}  // namespace
}  // namespace engine
