/*
 * Drives Animator through a small state machine built in code, then checks the messages for faulty
 * controller files. Each state's clip holds x at its own value, so the position shows which state
 * is on screen as well as what IsInState reports. Triggers are set between frames and acted on in
 * the next Step, where a transition that uses a trigger also clears it. The controller holds the
 * shared description, while each Animator keeps its own current state and waiting triggers.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using Transition = AnimatorController::Transition;

/// Moves x to `x` over `seconds`.
std::shared_ptr<AnimationClip> MoveTo(float x, float seconds, const char* wrap = "Once") {
    // Start and end value are the same, so the clip holds x for its whole length instead of
    // sliding towards it. The length still matters, because a transition at the end of the clip
    // waits for it.
    std::string text = std::string(R"({"wrap": ")") + wrap + R"(", "tracks": [{"property": "position",
        "curves": {"x": {"preset": "linear", "valueStart": )" +
                       std::to_string(x) + ", \"valueEnd\": " + std::to_string(x) +
                       ", \"timeEnd\": " + std::to_string(seconds) + "}}}]}";
    Result<std::shared_ptr<AnimationClip>> c = AnimationClip::Parse("Test.clip", "Test", text);
    EXPECT_TRUE(c.Ok()) << c.ErrorMessage();
    return c.Value();
}

class AnimatorTest : public limber::testing::EngineFixture {
protected:
    Node& node = scene.CreateNode("Button");
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    void SetUp() override {
        // Idle (x = 0, looping) -Go-> Pressed (x = 1, 0.5 s) -end-> Idle; any state -End-> Gone (x = 9).
        controller->triggers = {"Go", "End", "Unused"};
        // Transitions refer to states by their position in this list, so reordering it means
        // renumbering them. No default state is named, and the animators start in the first entry,
        // Idle.
        controller->states = {
            {"Idle", MoveTo(0, 1, "Loop")}, {"Pressed", MoveTo(1, 0.5f)}, {"Gone", MoveTo(9, 1)}};
        // The fields are source state, target state, trigger index and whether to leave at the
        // clip's end. {0, 1, 0, false} goes from Idle to Pressed on Go, and {1, 0, -1, true}
        // returns to Idle with no trigger at all. No transition refers to trigger 2, Unused.
        controller->transitions = {Transition{0, 1, 0, false}, Transition{1, 0, -1, true},
                                   Transition{AnimatorController::kAnyState, 2, 1, false}};
    }
    Animator& Make(Node* on = nullptr) {
        Node& n = on ? *on : node;
        // The controller has to be assigned before the component is enabled, since enabling is
        // what enters the default state. Without an argument the fixture's own node is used.
        n.SetActive(false);
        Animator& a = n.AddComponent<Animator>();
        a.controller = controller;
        n.SetActive(true);
        return a;
    }
    float X() const { return node.LocalPosition().x; }
};

TEST_F(AnimatorTest, TriggerLeavesTheStateAndTheEndOfTheClipReturns) {
    Animator& a = Make();
    EXPECT_TRUE(a.IsInState("Idle"));
    Step(10);
    a.SetTrigger("Go");
    EXPECT_TRUE(a.GetTrigger("Go"));
    Step();
    EXPECT_TRUE(a.IsInState("Pressed"));
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_FALSE(a.GetTrigger("Go"));  // consumed
    // Pressed lasts 0.5 s, or 30 frames. After 29 it must still be showing, and two more carry it
    // past the end, with a frame to spare for rounding.
    Step(29);
    EXPECT_TRUE(a.IsInState("Pressed"));
    Step(2);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesWaitsUntilOneDoes) {
    Animator& a = Make();
    a.SetTrigger("Go");
    Step();
    ASSERT_TRUE(a.IsInState("Pressed"));
    a.SetTrigger("Go");  // Pressed has no transition on Go: it stays set
    Step(10);
    EXPECT_TRUE(a.GetTrigger("Go"));
    // 35 frames in all since Pressed was entered, so its clip ends on the way. Idle then takes the
    // waiting Go and enters Pressed again; without that trigger, the animator would still be in
    // Idle here.
    Step(25);  // back in Idle, where the waiting trigger is taken at once
    EXPECT_TRUE(a.IsInState("Pressed"));
    EXPECT_FALSE(a.GetTrigger("Go"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAWaitingTrigger) {
    Animator& a = Make();
    a.SetTrigger("Unused");
    a.ResetTrigger("Unused");
    EXPECT_FALSE(a.GetTrigger("Unused"));
    a.SetTrigger("Go");
    // The reset comes before the next frame, so no transition has had a chance to see Go. The five
    // frames that follow show that nothing was left pending.
    a.ResetTrigger("Go");
    Step(5);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryState) {
    for (bool fromPressed : {false, true}) {
        // Each round gets a fresh node with its own Animator on the same controller. The first
        // animator is already in Gone during the second round, which must not affect the new one.
        Node& n = scene.CreateNode(fromPressed ? "FromPressed" : "FromIdle");
        Animator& a = Make(&n);
        if (fromPressed) {
            a.SetTrigger("Go");
            Step();
        }
        a.SetTrigger("End");
        Step();
        EXPECT_TRUE(a.IsInState("Gone")) << fromPressed;
        EXPECT_FLOAT_EQ(n.LocalPosition().x, 9);
    }
}

TEST_F(AnimatorTest, UnknownTriggersAndStatesAreRefused) {
    Animator& a = Make();
    a.SetTrigger("Nope");
    EXPECT_FALSE(a.GetTrigger("Nope"));
    EXPECT_FALSE(a.Play("Nowhere"));
    // Play enters the state and applies its pose at once: x is 9 with no Step in between.
    EXPECT_TRUE(a.Play("Gone"));
    EXPECT_FLOAT_EQ(X(), 9);
}

TEST_F(AnimatorTest, AControllerSetByCodeStartsAtItsDefaultState) {
    Animator& a = node.AddComponent<Animator>();
    // Runs a frame while the Animator still has no controller, which it must tolerate.
    // SetController then enters the default state straight away, without waiting for another
    // frame.
    Step();
    a.SetController(controller);
    EXPECT_TRUE(a.IsInState("Idle"));
    a.SetTrigger("End");
    Step();
    EXPECT_TRUE(a.IsInState("Gone"));
}

TEST_F(AnimatorTest, ControllerFileErrorsNameTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text has one fault, and the message gives the path to it in the JSON, with list entries
    // counted from 0. That is why the second state named A is reported as states[1]. A clip is
    // named without its extension, and the message shows the file that was looked for.
    const Case cases[] = {
        {R"({"states": []})", "x.controller: states: expected a list of at least one state"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "x.controller: defaultState: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "x.controller: transitions[0]: a transition needs a \"trigger\" or \"atEnd\": true"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "Go"}]})",
         "x.controller: transitions[0].trigger: no trigger \"Go\" in \"triggers\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "atEnd": true}]})",
         "x.controller: transitions[0]: a transition needs either \"from\" or \"anyState\": true"},
        {R"({"states": [{"name": "A", "clip": "animations/none-such"}]})",
         "x.controller: states[0].clip: animations/none-such.clip: no such file"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "x.controller: states[1]: state \"A\" is named twice"},
    };
    for (const Case& c : cases) {
        Result<std::shared_ptr<AnimatorController>> r = AnimatorController::Parse("x.controller", c.text);
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_EQ(r.ErrorMessage(), c.message);
    }
}

}  // namespace
}  // namespace platform
