/*
 * Pins down the easing curves: their names, exact ends, values in between, symmetry and overshoot.
 * Tests that hold for every curve loop over allEases, while the formulas are checked against a
 * table of worked values. The last test covers the overload that maps a curve onto a start and an
 * end value.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zk {

TEST(Ease, EveryCurveHasARoundTrippingNameAndExactEndpoints) {
    // A curve added to or dropped from the list has to change this number too.
    EXPECT_EQ(allEases().size(), 32u);
    for (Ease e : allEases()) {
        const std::string name = easeName(e);
        SCOPED_TRACE(name);
        EXPECT_EQ(easeFromName(name), e);
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        // A timer that overran or went bad still lands on an end, never past it or NaN.
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ease(e, 1.5f), 1.0f);
        // NaN fails every comparison, so a clamp made of plain range checks could let it through.
        EXPECT_EQ(ease(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Ease, UnknownNamesAreRejected) {
    // Names match whole and exactly: wrong case, a trailing space or just the front part of a name
    // is not enough.
    for (const char* name : {"", "EaseOutBounce", "easeoutbounce", "easeOutBounce ", "punch", "easeOut"}) {
        EXPECT_FALSE(easeFromName(name).has_value()) << '"' << name << '"';
    }
    EXPECT_STREQ(easeName(static_cast<Ease>(999)), "unknown");
}

TEST(Ease, InteriorValuesMatchTheFormulas) {
    struct Case {
        Ease e;
        float t;
        float expected;
    };
    // Times are picked to give easy numbers. easeInCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
    // easeInOutQuart at 0.75 is 1 - 0.5^4 / 2 = 0.96875. easeOutBounce has five rows because it is
    // made of four parabolas: 0.2 and 0.36 fall in the first, then 0.5, 0.8 and 0.95 in one each.
    const Case cases[] = {
        {Ease::linear, 0.3f, 0.3f},
        {Ease::spring, 0.5f, 1.0510158f},
        {Ease::easeInQuad, 0.5f, 0.25f},
        {Ease::easeOutQuad, 0.5f, 0.75f},
        {Ease::easeInOutQuad, 0.25f, 0.125f},
        {Ease::easeInCubic, 0.5f, 0.125f},
        {Ease::easeOutCubic, 0.5f, 0.875f},
        {Ease::easeInOutCubic, 0.25f, 0.0625f},
        {Ease::easeInQuart, 0.5f, 0.0625f},
        {Ease::easeOutQuart, 0.5f, 0.9375f},
        {Ease::easeInOutQuart, 0.75f, 0.96875f},
        {Ease::easeInQuint, 0.5f, 0.03125f},
        {Ease::easeOutQuint, 0.5f, 0.96875f},
        {Ease::easeInOutQuint, 0.75f, 0.984375f},
        {Ease::easeInSine, 1.0f / 3.0f, 0.1339746f},
        {Ease::easeOutSine, 1.0f / 3.0f, 0.5f},
        {Ease::easeInOutSine, 0.25f, 0.1464466f},
        {Ease::easeInExpo, 0.5f, 0.03125f},
        {Ease::easeOutExpo, 0.5f, 0.96875f},
        {Ease::easeInOutExpo, 0.25f, 0.015625f},
        {Ease::easeInCirc, 0.6f, 0.2f},
        {Ease::easeOutCirc, 0.4f, 0.8f},
        {Ease::easeInOutCirc, 0.3f, 0.1f},
        {Ease::easeInBack, 0.5f, -0.0876975f},
        {Ease::easeOutBack, 0.5f, 1.0876975f},
        {Ease::easeInOutBack, 0.25f, -0.0996818f},
        {Ease::easeInElastic, 0.5f, -0.015625f},
        {Ease::easeOutElastic, 0.5f, 1.015625f},
        {Ease::easeInOutElastic, 0.25f, 0.0119694f},
        {Ease::easeInBounce, 0.5f, 0.234375f},
        {Ease::easeOutBounce, 0.2f, 0.3025f},
        {Ease::easeOutBounce, 0.36f, 0.9801f},
        {Ease::easeOutBounce, 0.5f, 0.765625f},
        {Ease::easeOutBounce, 0.8f, 0.94f},
        {Ease::easeOutBounce, 0.95f, 0.98453125f},
        {Ease::easeInOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << easeName(c.e) << " at " << c.t;
    }
}

// Checks the second branch of each in-out curve, which the table above mostly leaves alone:
// every one is point-symmetric about (0.5, 0.5).
TEST(Ease, InOutCurvesAreSymmetricAboutTheMidpoint) {
    for (Ease e : allEases()) {
        const std::string name = easeName(e);
        // The curves are picked by name, so an in-out curve without InOut in its name would be
        // skipped.
        if (name.find("InOut") == std::string::npos) continue;
        SCOPED_TRACE(name);
        EXPECT_NEAR(ease(e, 0.5f), 0.5f, 1e-5f);
        for (float t : {0.05f, 0.2f, 0.3f, 0.45f}) {
            // For easeInOutQuad at 0.2: 2 * 0.04 = 0.08, and at 0.8 it is 0.92, which add up to 1.
            EXPECT_NEAR(ease(e, t) + ease(e, 1.0f - t), 1.0f, 1e-5f) << "t=" << t;
        }
    }
}

TEST(Ease, OvershootingCurvesGoPastTheTarget) {
    // Takes the highest of 101 evenly spaced samples. Callers stop at 0.99 so that the exact 1 at
    // the end plays no part.
    auto peakBetween = [](Ease e, float from, float to) {
        float peak = -1.0f;
        for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, ease(e, from + (to - from) * i / 100.0f));
        return peak;
    };
    EXPECT_GT(peakBetween(Ease::spring, 0.5f, 0.99f), 1.05f);
    EXPECT_GT(peakBetween(Ease::easeOutBack, 0.0f, 0.99f), 1.05f);
    EXPECT_GT(peakBetween(Ease::easeOutElastic, 0.0f, 0.99f), 1.01f);
    // A bounce falls back after its first hop instead of rising steadily.
    EXPECT_GT(ease(Ease::easeOutBounce, 0.36f), ease(Ease::easeOutBounce, 0.5f));
}

TEST(Ease, InterpolatesBetweenStartAndEnd) {
    EXPECT_FLOAT_EQ(ease(Ease::easeInQuad, 10.0f, 20.0f, 0.5f), 12.5f);
    EXPECT_FLOAT_EQ(ease(Ease::easeOutQuad, 20.0f, 10.0f, 0.5f), 12.5f);
    // The curve is about 1.088 at half time, so the value is about -4.35, beyond the end in the
    // downward direction too.
    EXPECT_LT(ease(Ease::easeOutBack, 0.0f, -4.0f, 0.5f), -4.0f);
    // Ends are exact even where the naive start + (end - start) * f rounds off.
    EXPECT_EQ(ease(Ease::spring, 1e8f, 0.1f, 1.0f), 0.1f);
    // Floats near 1e8 are 8 apart, so in the check above 0.1 - 1e8 rounds to -1e8 and the naive
    // sum would end at 0, not 0.1.
    EXPECT_EQ(ease(Ease::spring, 0.1f, 1e8f, 0.0f), 0.1f);
}

} // namespace zk
