/*
 * Checks how curves are read from JSON and evaluated. Text goes through
 * detail::ReadAnimationCurve, which yields either a curve or a message naming the fault, and the
 * curve is then sampled at chosen times. Evaluate blends smoothly between keys and obeys the wrap
 * modes, while EvaluateStep holds values. The last test builds a curve in code instead, where
 * AddKey has to keep the keys in time order by itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/CurveReader.h"

namespace platform {
namespace {

// For curves that are expected to be valid. A read error is recorded as a failure without ending
// the test, and an empty curve is returned, so the remaining cases of a table still run.
AnimationCurve Read(const char* text) {
    Result<AnimationCurve> c = detail::ReadAnimationCurve(nlohmann::ordered_json::parse(text));
    EXPECT_TRUE(c.Ok()) << text << ": " << c.ErrorMessage();
    return c.Ok() ? c.Value() : AnimationCurve{};
}

// Within a segment, s = (time - t0) / dt, and the value is h00 * v0 + h01 * v1 plus the tangent
// part scaled by dt. For the eased preset from 2 to 6 over 1 to 3 s, time 2.5 gives s = 0.75, h01
// = 0.84375 and a value of 5.375.
TEST(AnimationCurveTest, ValuesMatchHandComputedHermiteSegments) {
    struct Case {
        const char* curve;
        float time;
        float expected;
    };
    // At s = 0.5, h10 is 0.125 and h11 is -0.125, so keys [0, 0] and [2, 4] with an out tangent of
    // 1 give 4 * 0.5 + 2 * 0.125 = 2.25. Wrapping works on the distance from the first key: with
    // keys from 1 to 4, time 6.5 is 5.5 past the start. Loop takes 5.5 mod 3 = 2.5, and PingPong,
    // already on its way back, gives 6 - 5.5 = 0.5.
    const Case cases[] = {
        // Straight line: the tangents equal the slope.
        {"\"linear\"", 0.5f, 0.5f},
        {"\"linear\"", -1.0f, 0.0f},  // clamped before the first key
        {"\"linear\"", 3.0f, 1.0f},   // and after the last
        // Flat tangents: h01(s) = 3s^2 - 2s^3.
        {"\"easeInOut\"", 0.25f, 0.15625f},
        {"\"easeInOut\"", 0.5f, 0.5f},
        {R"({"preset": "easeInOut", "timeStart": 1, "valueStart": 2, "timeEnd": 3, "valueEnd": 6})", 2.5f,
         2 + 4 * 0.84375f},
        {R"({"preset": "constant", "timeEnd": 2, "value": 7})", 1.3f, 7.0f},
        // Tangents scale with the segment's length: dt * (h10 * out0 + h11 * in1).
        {"[[0, 0, 0, 2], [1, 0, -2, 0]]", 0.5f, 0.5f},
        {"[[0, 0, 0, 1], [2, 4, 0, 0]]", 1.0f, 2.25f},
        {R"([{"time": 0, "value": 1}, {"time": 1, "value": 3, "inTangent": 2}])", 1.0f, 3.0f},
        // Three keys: the second segment.
        {"[[0, 0], [1, 10], [3, 0]]", 2.0f, 5.0f},
        // Wraps outside the keys.
        {R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "postWrap": "Loop"})", 1.25f, 0.25f},
        {R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "postWrap": "PingPong"})", 1.25f, 0.75f},
        {R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "postWrap": "PingPong"})", 2.5f, 0.5f},
        {R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "preWrap": "Loop"})", -0.25f, 0.75f},
        {R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "preWrap": "PingPong"})", -0.25f, 0.25f},
        // A loop whose first key is not at 0 wraps about its keys, 1 to 4 here.
        {R"({"keys": [[1, 0, 1, 1], [4, 3, 1, 1]], "postWrap": "Loop"})", 6.5f, 2.5f},
        {R"({"keys": [[1, 0, 1, 1], [4, 3, 1, 1]], "postWrap": "Loop"})", 7.25f, 0.25f},
        {R"({"keys": [[1, 0, 1, 1], [4, 3, 1, 1]], "preWrap": "Loop"})", 0.5f, 2.5f},
        {R"({"keys": [[1, 0, 1, 1], [4, 3, 1, 1]], "postWrap": "PingPong"})", 6.5f, 0.5f},
        // One key holds its value everywhere; no keys read 0.
        {"[[0.5, 3]]", -4.0f, 3.0f},
        {"[[0.5, 3]]", 9.0f, 3.0f},
        {"[]", 0.5f, 0.0f},
        {"null", 0.5f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Read(c.curve).Evaluate(c.time), c.expected, 1e-5f) << c.curve << " at " << c.time;
}

TEST(AnimationCurveTest, StepValuesHoldEachKeyUntilTheNext) {
    AnimationCurve curve = Read("[[0.5, 1], [1, 0], [2, 1]]");
    // Time 0 lies before the first key and still reads that key's value. Times 1 and 2 fall
    // exactly on keys and already read the new value, while 0.99 still reads the old one.
    const float times[] = {0, 0.5f, 0.99f, 1, 1.5f, 2, 9};
    const float values[] = {1, 1, 1, 0, 0, 1, 1};
    // Stepped values are copied from keys and never blended, so exact equality is right here. The
    // limit 7 must match the length of both arrays.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(curve.EvaluateStep(times[i]), values[i]) << times[i];
    EXPECT_EQ(AnimationCurve{}.EvaluateStep(1), 0);
}

TEST(AnimationCurveTest, EmptyCurveHasNoKeys) {
    EXPECT_TRUE(Read("null").Empty());
    EXPECT_EQ(Read("[]").Length(), 0);
    EXPECT_EQ(Read("\"linear\"").Length(), 2);
}

TEST(AnimationCurveTest, BadCurvesNameTheirFault) {
    struct Case {
        const char* curve;
        const char* message;
    };
    // Keys are counted from 0 in the messages. Two keys at the same time are refused just like
    // keys that run backwards, and unknown fields are errors instead of being ignored, so a
    // misspelt name cannot pass unnoticed.
    const Case cases[] = {
        {"[[0, 0], [1, 1], [0.5, 2]]",
         "keys out of time order: key 2 at 0.5 s does not come after key 1 at 1 s"},
        {"[[0, 0], [0, 1]]", "keys out of time order: key 1 at 0 s does not come after key 0 at 0 s"},
        {"[[0]]", "key 0: expected [time, value] or [time, value, inTangent, outTangent]"},
        {R"([{"time": 0}])", "key 0: needs \"time\" and \"value\""},
        {R"([{"time": 0, "value": 1, "tangent": 2}])", "key 0: unknown field \"tangent\""},
        {"\"bouncy\"", "unknown curve preset \"bouncy\" (linear, easeInOut or constant)"},
        {R"({"preset": "linear", "end": 2})", "preset linear: unknown option \"end\""},
        {R"({"keys": [], "postWrap": "Mirror"})", "postWrap: expected Once, Loop, PingPong or ClampForever"},
        {"3", "expected a list of keys, a preset name or {\"preset\": ...}"},
    };
    for (const Case& c : cases) {
        // Calls the reader directly, because the Read helper would record the expected error as a
        // test failure.
        Result<AnimationCurve> r = detail::ReadAnimationCurve(nlohmann::ordered_json::parse(c.curve));
        ASSERT_FALSE(r.Ok()) << c.curve;
        EXPECT_EQ(r.ErrorMessage(), c.message);
    }
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
    AnimationCurve curve;
    // AddKey returns the index at which the key landed. The key at time 0 goes in front of the one
    // at time 1 and gets index 0, which moves the older key to index 1. A taken time returns -1
    // and leaves the old value of 10 in place.
    EXPECT_EQ(curve.AddKey({1, 10}), 0);
    EXPECT_EQ(curve.AddKey({0, 0}), 0);
    EXPECT_EQ(curve.AddKey({2, 0}), 2);
    EXPECT_EQ(curve.AddKey({1, 5}), -1);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
    // Index 1 is the key at time 1. Without it, the curve runs between two keys of value 0, so
    // time 1 now reads 0.
    curve.RemoveKey(1);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 0);
}

}  // namespace
}  // namespace platform
