/*
 * Drives pointer input through a scene and checks which nodes are hit, which handlers hear of it
 * and how buttons respond. Tests build canvases and images, queue pointer states on the backend,
 * then step the scene so that the event system acts on them. Handlers append to a log owned by the
 * test, so one comparison checks the order, the receiver and the number of calls. Hit order is
 * asked for directly, without a step, and so reflects the scene as it stands at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerPressedHandler.h"
#include "platform/ui/PointerReleasedHandler.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/MainCamera.h"

namespace {

using namespace platform;
using limber::testing::UiFixture;

// Records what it receives into a shared log, named after its node.
class Recorder : public Behaviour, public PointerPressedHandler, public PointerReleasedHandler {
public:
    // Keeps a reference, not a copy, so the log must outlive the component.
    explicit Recorder(std::vector<std::string>& log) : log(log) {}
    // The first name is the node that handles the event, the second the node under the pointer.
    // They differ when a press travels up to a parent, as in "pressed Panel over Icon".
    void OnPointerPressed(const PointerEventData& e) override {
        log.push_back("pressed " + GetNode().Name() + (e.hitNode ? " over " + e.hitNode->Name() : ""));
    }
    // A release can arrive with no node under the pointer, so a null hitNode gets its own wording
    // instead of being read.
    void OnPointerReleased(const PointerEventData& e) override {
        log.push_back("released " + GetNode().Name() +
                      (e.hitNode ? " over " + e.hitNode->Name() : " over nothing"));
    }
    std::vector<std::string>& log;
};

class EventSystemTest : public UiFixture {
protected:
    // Both anchors are the parent's lower-left corner and the pivot is the middle, so center is
    // measured from that corner. For example, center {100, 100} with size {50, 50} covers 75 to
    // 125 on both axes.
    Image& MakeImage(Node& parent, const std::string& name, vec2 center, vec2 size) {
        RectTransform& rt = MakeRect(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
        return rt.GetNode().AddComponent<Image>();
    }
    // The image goes on before the button, and nothing here assigns targetGraphic, yet the tint
    // test dereferences it.
    Button& MakeButton(Node& parent, const std::string& name, vec2 center, vec2 size) {
        Image& image = MakeImage(parent, name, center, size);
        return image.GetNode().AddComponent<Button>();
    }
    // The scene must already hold an EventSystem, since the result is dereferenced at once.
    EventSystem& Events() { return *scene.GetSystem<EventSystem>(); }
    // Keeps the order RaycastAll returns, because the tests compare whole lists and so check order
    // as well as membership.
    std::vector<std::string> HitNames(vec2 p) {
        std::vector<RaycastResult> hits;
        Events().RaycastAll(p, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.node->Name());
        return names;
    }
    // Steps once per call, so a Press followed by a Release spans two frames. A test that wants
    // both in one frame must queue them itself.
    void Press(vec2 p) {
        backend.QueuePointer(p, true);
        Step();
    }
    void Release(vec2 p) {
        backend.QueuePointer(p, false);
        Step();
    }
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, HitsAreTopmostFirstBySortOrderThenHierarchy) {
    // Sort orders 0, 5 and 2 differ from the order of creation, so sorting by creation alone would
    // fail.
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 5);
    Canvas& middle = MakeCanvas("Middle", 2);
    MakeImage(back.GetNode(), "BackImage", {100, 100}, {50, 50});
    Image& first = MakeImage(front.GetNode(), "FrontFirst", {100, 100}, {50, 50});
    // Covers only 95 to 105 on both axes, so the point (120, 120) misses it while still inside the
    // 75 to 125 of its parent.
    MakeImage(first.GetNode(), "FrontChild", {25, 25}, {10, 10});  // centred in its parent
    MakeImage(front.GetNode(), "FrontLast", {100, 100}, {50, 50});
    MakeImage(middle.GetNode(), "MiddleImage", {100, 100}, {50, 50});
    // As the last sibling at this spot it would head the list if it counted, so its absence shows
    // that the flag works.
    Image& ignored = MakeImage(front.GetNode(), "NotATarget", {100, 100}, {50, 50});
    ignored.raycastTarget = false;
    MakeImage(front.GetNode(), "Elsewhere", {300, 300}, {50, 50});

    // Within one canvas a later sibling comes before an earlier one, and a child before its
    // parent.
    EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"FrontLast", "FrontChild", "FrontFirst",
                                                              "MiddleImage", "BackImage"}));
    EXPECT_EQ(HitNames({120, 120}),
              (std::vector<std::string>{"FrontLast", "FrontFirst", "MiddleImage", "BackImage"}));
    EXPECT_TRUE(HitNames({200, 200}).empty());

    // Groups that do not block hits, inactive nodes and disabled graphics drop out.
    middle.GetNode().AddComponent<CanvasGroup>().blocksRaycasts = false;
    scene.Find("Front/FrontLast")->SetActive(false);
    // Disables only the image component, not its node, so FrontChild below it can still be hit.
    first.SetEnabled(false);
    EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"FrontChild", "BackImage"}));
}

TEST_F(EventSystemTest, PressGoesUpToTheHandlerAndReleaseReachesThePressedElementAnywhere) {
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas.GetNode(), "Panel", {200, 200}, {200, 200});
    panel.GetNode().AddComponent<Recorder>(log);
    MakeImage(panel.GetNode(), "Icon", {100, 100}, {20, 20});
    Image& other = MakeImage(canvas.GetNode(), "Other", {200, 600}, {100, 100});
    other.GetNode().AddComponent<Recorder>(log);

    Press({200, 200});    // on the icon, which has no handler: its parent gets the press
    Release({200, 600});  // over another handler: the pressed panel still gets the release
    // With nothing pressed, the release over Other that follows must log nothing: a release goes
    // to the pressed element, not to whatever lies under the pointer.
    Press({10, 10});      // over nothing
    Release({200, 600});
    EXPECT_EQ(log, (std::vector<std::string>{"pressed Panel over Icon", "released Panel over Other"}));
    EXPECT_EQ(Events().PressedNode(), nullptr);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    Canvas& canvas = MakeCanvas();
    Button& a = MakeButton(canvas.GetNode(), "A", {100, 100}, {100, 100});
    Button& b = MakeButton(canvas.GetNode(), "B", {300, 100}, {100, 100});
    // Covers 80 to 120 by 90 to 110, inside A's 50 to 150. The press at (100, 100) therefore hits
    // the label and the later release at (130, 120) hits A itself, yet both belong to the same
    // button.
    MakeImage(a.GetNode(), "Label", {50, 50}, {40, 20});
    int aClicks = 0, bClicks = 0;
    a.onClick += [&] { ++aClicks; };
    b.onClick += [&] { ++bClicks; };

    Press({100, 100});  // on A's label: A is pressed
    EXPECT_TRUE(a.IsPressed());
    Release({300, 100});  // over B: no click anywhere
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(aClicks + bClicks, 0);

    Press({100, 100});
    Release({130, 120});  // still over A
    EXPECT_EQ(aClicks, 1);

    // A press and release within one frame is a click too.
    backend.QueuePointer({300, 100}, true);
    // Both states wait in the queue for a single step, so reading only the latest pointer state
    // would lose the click.
    backend.QueuePointer({300, 100}, false);
    Step();
    EXPECT_EQ(bClicks, 1);

    // Not interactable, or under a non-interactable group: no click.
    b.SetInteractable(false);
    Press({300, 100});
    Release({300, 100});
    a.GetNode().AddComponent<CanvasGroup>().interactable = false;
    Press({100, 100});
    Release({100, 100});
    // Both counts still hold the one click from earlier, so the two blocked attempts added
    // nothing.
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(bClicks, 1);
}

TEST_F(EventSystemTest, ButtonTintsItsTargetByState) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.GetNode(), "Button", {100, 100}, {100, 100});
    Graphic& target = *button.targetGraphic;
    button.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    Step();
    EXPECT_EQ(target.Tint(), button.normalColor);
    Press({100, 100});
    EXPECT_EQ(target.Tint(), button.pressedColor);
    Release({100, 100});
    EXPECT_EQ(target.Tint(), button.normalColor);
    button.SetInteractable(false);
    // Checked without a step in between: SetInteractable must change the tint at once, whereas the
    // press and release above each include a step.
    EXPECT_EQ(target.Tint(), button.disabledColor);
    EXPECT_NEAR(target.DrawColor().a, button.disabledColor.a, 1e-6f);
}

TEST_F(EventSystemTest, APressedElementDestroyedBeforeTheReleaseIsForgotten) {
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas.GetNode(), "Panel", {200, 200}, {100, 100});
    panel.GetNode().AddComponent<Recorder>(log);
    Press({200, 200});
    scene.Destroy(panel.GetNode());
    // The check below describes the state one frame after Destroy, not straight after the call.
    Step();
    EXPECT_EQ(Events().PressedNode(), nullptr);
    Release({200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"pressed Panel over Panel"}));
}

TEST_F(EventSystemTest, WorldSpaceCanvasesAreHitThroughTheMainCameraUnderOverlays) {
    Camera& camera = limber::testing::MakeMainCamera(scene, {0, 0, -10}, 5);

    Node& worldNode = scene.CreateNode("World");
    // Kept inactive while the canvas is added and set up, so it first becomes active with its
    // final render mode and sorting order.
    worldNode.SetActive(false);
    auto& world = worldNode.AddComponent<Canvas>();
    world.renderMode = RenderMode::WorldSpace;
    world.sortingOrder = 100;  // still under every overlay canvas
    worldNode.SetActive(true);
    worldNode.SetPosition({2, 1, 0});
    // Turns the 100 unit rect into 1 world unit, 1.5 to 2.5 in x around the node. The point at x =
    // 2.6 used below is therefore just outside.
    worldNode.SetLocalScale(vec3(0.01f));
    worldNode.GetComponent<RectTransform>()->SetSizeDelta({100, 100});  // one world unit square
    MakeImage(worldNode, "Grip", {50, 50}, {100, 100}).GetNode().AddComponent<Recorder>(log);

    vec3 screen = camera.WorldToScreenPoint({2, 1, 0});
    vec3 outside = camera.WorldToScreenPoint({2.6f, 1, 0});
    EXPECT_EQ(HitNames(vec2(screen)), std::vector<std::string>{"Grip"});
    EXPECT_TRUE(HitNames(vec2(outside)).empty());

    Canvas& overlay = MakeCanvas("Overlay", 0);
    // Spans 0 to 400 by 0 to 800 and so covers the grip's screen point. Its canvas has order 0
    // against 100 and still comes first.
    MakeImage(overlay.GetNode(), "Blind", {200, 400}, {400, 800});
    EXPECT_EQ(HitNames(vec2(screen)), (std::vector<std::string>{"Blind", "Grip"}));
    // Takes Blind out of the way, as it would otherwise be the top hit for the press.
    scene.Find("Overlay")->SetActive(false);
    Press(vec2(screen));
    Release(vec2(screen));
    EXPECT_EQ(log, (std::vector<std::string>{"pressed Grip over Grip", "released Grip over Grip"}));

    // Without a main camera a world-space canvas cannot be seen, so nothing is hit.
    camera.GetNode().SetActive(false);
    // Uses the screen point worked out while the camera was active, so only the missing camera can
    // change the result.
    EXPECT_TRUE(HitNames(vec2(screen)).empty());
}

}  // namespace
