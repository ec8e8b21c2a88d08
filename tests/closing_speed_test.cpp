// The closing speed of a docking and its SLOW warning, step by step.
#include <gtest/gtest.h>

#include <cmath>

#include "closing_speed.h"

namespace {

// Docking steps of 0.2 s: the nose wheel closing at a speed, from a distance.
struct Approach {
    ClosingSpeed closing;
    float now = 10.0f, distance;
    explicit Approach(float from) : distance(from) { closing.Step(now, distance, true); }

    // Closes at `speed` m/s for `seconds`; whether SLOW showed at the end.
    bool Close(float speed, float seconds, bool guiding = true) {
        bool slow = false;
        for (float t = 0; t < seconds - 1e-4f; t += 0.2f) {
            now += 0.2f;
            distance -= speed * 0.2f;
            slow = closing.Step(now, distance, guiding);
        }
        return slow;
    }
};

TEST(ClosingSpeed, SlowWithinThirtyMetresAboveThreeUntilUnderTwoAndAHalf) {
    Approach a(60);
    EXPECT_FALSE(a.Close(4.0f, 7.0f));  // 32 m out: too far for the warning
    EXPECT_NEAR(a.closing.speed(), 4.0f, 0.01f);
    EXPECT_TRUE(a.Close(4.0f, 0.6f));  // 29.6 m
    EXPECT_TRUE(a.Close(2.7f, 2.0f));  // slower, not yet slow enough
    EXPECT_FALSE(a.Close(2.3f, 2.0f));
    EXPECT_FALSE(a.Close(2.9f, 2.0f));  // under 3 m/s it does not come back
    EXPECT_TRUE(a.Close(3.5f, 2.0f));
}

TEST(ClosingSpeed, TheSpeedFollowsWithinAFewSteps) {
    Approach a(29);
    EXPECT_FALSE(a.Close(5.0f, 0.2f));  // one step: a fifth of a sudden change is no warning
    EXPECT_TRUE(a.Close(5.0f, 0.4f));
}

TEST(ClosingSpeed, NoSlowWhileNotGuidingOrOutsideThirtyMetres) {
    Approach a(40);
    EXPECT_FALSE(a.Close(5.0f, 4.0f, false));  // 20 m out, fast, but no stand guides
    EXPECT_TRUE(a.Close(5.0f, 0.2f));
    EXPECT_FALSE(a.Close(5.0f, 0.2f, false));  // guidance over: the warning goes with it

    Approach back(29);
    EXPECT_TRUE(back.Close(5.0f, 1.0f));
    EXPECT_FALSE(back.Close(-5.0f, 2.0f));  // backing out beyond 30 m
}

TEST(ClosingSpeed, ResetForgetsTheDistanceOfTheStandBefore) {
    Approach a(29);
    a.Close(1.0f, 1.0f);
    a.closing.Reset();
    // Another stand 20 m nearer: a jump, not a speed.
    a.now += 0.2f;
    EXPECT_FALSE(a.closing.Step(a.now, a.distance - 20.0f, true));
    EXPECT_EQ(a.closing.speed(), 0.0f);
}

TEST(ClosingSpeed, AStepWithoutTimeChangesNothing) {
    Approach a(29);
    EXPECT_TRUE(a.Close(5.0f, 1.0f));
    const float speed = a.closing.speed();
    EXPECT_TRUE(a.closing.Step(a.now, a.distance - 10.0f, true));
    EXPECT_EQ(a.closing.speed(), speed);
    EXPECT_TRUE(std::isfinite(a.closing.speed()));
}

}  // namespace
