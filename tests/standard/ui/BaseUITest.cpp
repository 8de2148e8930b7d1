/*
 * Exercises the screen registry in BaseUI, which copies a list of templates under its own node,
 * keeps the copies in list order and also files them by class. Templates come from a separate
 * scene or from content files, and the copies report their hooks to a shared call list that the
 * tests compare. The template list has to be set before the registry's node is activated, since
 * that is when the copies are made. The last test leaves the registry aside and measures the
 * RectTransform helpers by the resulting corners.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "standard/ui/BaseUI.h"
#include "standard/ui/RectTransformExtensions.h"
#include "tests/support/EngineFixture.h"

namespace standard_ui_test {

using namespace platform;
using standard::BaseScreen;

// Shared by the screens of all tests, so the fixture clears it for each one. Tests clear it again
// after building to leave out the create entries.
std::vector<std::string> calls;

class LoggingScreen : public BaseScreen {
public:
    void OnCreate() override { calls.push_back("create " + GetNode().Name()); }
    void Init() override { calls.push_back("init " + GetNode().Name()); }
    void Show() override { GetNode().SetActive(true); }
    void OnClickBackButton() override { calls.push_back("back " + GetNode().Name()); }
};
class TitleScreen : public LoggingScreen {};
class PlayScreen : public LoggingScreen {};

class TestUI : public standard::BaseUI {};

}  // namespace standard_ui_test

REGISTER_COMPONENT(standard_ui_test::LoggingScreen, standard::BaseScreen)
REGISTER_COMPONENT(standard_ui_test::TitleScreen, standard_ui_test::LoggingScreen)
REGISTER_COMPONENT(standard_ui_test::PlayScreen, standard_ui_test::LoggingScreen)
REGISTER_COMPONENT(standard_ui_test::TestUI, standard::BaseUI)

namespace standard_ui_test {
namespace {

using limber::testing::EngineFixture;

class BaseUITest : public EngineFixture {
protected:
    BaseUITest() {
        calls.clear();
        // Screen size is global state: the corner checks count on 400 x 800, and the destructor
        // resets it for later tests.
        Screen::width = 400;
        Screen::height = 800;
    }
    ~BaseUITest() override { Screen::Reset(); }

    // The 50 x 50 size and the offset of 10 are far from full screen, so corners at 0,0 and
    // 400,800 must come from the registry's stretching. The node belongs to the templates scene
    // and lives as long as the fixture.
    template <class T>
    Node* Template(const std::string& name) {
        Node& node = templates.CreateNode(name);
        auto& rt = node.AddComponent<RectTransform>();
        rt.SetSizeDelta({50, 50});
        rt.SetAnchoredPosition({10, 10});
        node.AddComponent<T>();
        return &node;
    }
    TestUI& MakeRegistry(std::vector<Node*> prefabs) {
        Node& node = scene.CreateNode("Canvas");
        // Kept inactive while the parts are put together: on an active node the registry would be
        // created by AddComponent, before it has its list of templates.
        node.SetActive(false);
        node.AddComponent<Canvas>();
        auto& ui = node.AddComponent<TestUI>();
        ui.screenPrefabs = std::move(prefabs);
        node.SetActive(true);  // creation runs here, as when a file is loaded
        return ui;
    }

    Scene templates{"Templates", false};
};

TEST_F(BaseUITest, BuildsEveryScreenFullScreenUnderItsNodeWithTheTemplatesName) {
    TestUI& ui = MakeRegistry({Template<TitleScreen>("Title"), Template<PlayScreen>("Play")});
    ASSERT_EQ(ui.Screens().size(), 2u);
    EXPECT_EQ(ui.GetCanvas(), ui.GetComponent<Canvas>());
    for (BaseScreen* screen : ui.Screens()) {
        Node& node = screen->GetNode();
        EXPECT_EQ(node.Parent(), &ui.GetNode());
        EXPECT_TRUE(node.ActiveSelf());
        EXPECT_EQ(node.Name().find("(Clone)"), std::string::npos);
        // Corner 0 is the lower left and corner 2 the upper right, in pixels.
        auto corners = screen->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-3f);
        EXPECT_NEAR(corners[0].y, 0, 1e-3f);
        EXPECT_NEAR(corners[2].x, 400, 1e-3f);
        EXPECT_NEAR(corners[2].y, 800, 1e-3f);
    }
    EXPECT_EQ(ui.Screens()[0]->GetNode().Name(), "Title");
    // Active templates run their creation hooks inside the copy, before the registry renames them.
    EXPECT_EQ(calls, (std::vector<std::string>{"create Title(Clone)", "create Play(Clone)"}));
    EXPECT_EQ(ui.GetScreen<PlayScreen>(), ui.Screens()[1]);
    EXPECT_EQ(ui.GetScreen<TitleScreen>(), ui.Screens()[0]);
}

TEST_F(BaseUITest, InitResetsAndHidesEveryScreenEachTime) {
    TestUI& ui = MakeRegistry({Template<TitleScreen>("Title"), Template<PlayScreen>("Play")});
    calls.clear();
    ui.Init();
    ui.Init();
    EXPECT_EQ(calls, (std::vector<std::string>{"init Title", "init Play", "init Title", "init Play"}));
    for (BaseScreen* screen : ui.Screens()) EXPECT_FALSE(screen->GetNode().ActiveSelf());
    ui.ShowScreen<PlayScreen>();
    EXPECT_TRUE(ui.Screens()[1]->GetNode().ActiveSelf());
    ui.Screens()[1]->Hide();
    EXPECT_FALSE(ui.Screens()[1]->GetNode().ActiveSelf());
}

TEST_F(BaseUITest, BackKeyReachesTheLatestActiveScreenOnly) {
    TestUI& ui = MakeRegistry({Template<TitleScreen>("A"), Template<PlayScreen>("B")});
    calls.clear();
    // Both screens are active after building, so the key goes to B, the later in the list; with B
    // hidden it goes to A.
    ui.OnClickBackButton();
    ui.Screens()[1]->Hide();
    ui.OnClickBackButton();
    ui.Screens()[0]->Hide();
    ui.OnClickBackButton();  // nothing active: nothing happens
    EXPECT_EQ(calls, (std::vector<std::string>{"back B", "back A"}));
}

TEST_F(BaseUITest, EmptyRegistryDoesNothing) {
    TestUI& ui = MakeRegistry({});
    ui.Init();
    ui.OnClickBackButton();
    EXPECT_TRUE(ui.Screens().empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(BaseUITest, TwoTemplatesOfOneClassBothLiveButTheLaterIsFiled) {
    TestUI& ui = MakeRegistry({Template<PlayScreen>("First"), Template<PlayScreen>("Second")});
    calls.clear();
    ui.Init();
    EXPECT_EQ(calls, (std::vector<std::string>{"init First", "init Second"}));
    // The class lookup keeps one screen per class, the later one, while the list keeps both. The
    // back key goes by the list, so it still reaches First when that alone is shown.
    EXPECT_EQ(ui.GetScreen<PlayScreen>()->GetNode().Name(), "Second");
    ui.Screens()[0]->Show();
    calls.clear();
    ui.OnClickBackButton();
    EXPECT_EQ(calls, (std::vector<std::string>{"back First"}));
}

TEST_F(BaseUITest, LookupsOfMissingClassesAreLoggedAndEmpty) {
    TestUI& ui = MakeRegistry({Template<TitleScreen>("Title")});
    LogCapture log;
    EXPECT_EQ(ui.GetScreen<PlayScreen>(), nullptr);
    EXPECT_EQ(ui.GetScreen<BaseScreen>(), nullptr);  // asking by a base class finds nothing
    ui.ShowScreen<PlayScreen>();
    // GetScreen and ShowScreen log one line each, which makes two.
    EXPECT_EQ(log.Count("Canvas: no screen of class PlayScreen in the registry"), 2);
    EXPECT_TRUE(log.Contains("Canvas: no screen of class BaseScreen in the registry"));
    EXPECT_EQ(standard::BaseUI::ShortClassName(typeid(standard::BaseUI)), "BaseUI");
}

TEST_F(BaseUITest, ScreenTemplatesAreNamedInContentFiles) {
    namespace fs = std::filesystem;
    fs::path original = AssetDatabase::Root();
    fs::path root = fs::temp_directory_path() / ("limber-ui-screens-" + std::to_string(::getpid()));
    fs::create_directories(root / "screens");
    // Each stream is a temporary and closes at the end of its statement, so the files are complete
    // before LoadScene reads them.
    std::ofstream(root / "screens/Title.json")
        << R"({ "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "TitleScreen" } ] })";
    std::ofstream(root / "ui.json") << R"([ { "name": "UI", "components": [ { "type": "Canvas" },
        { "type": "TestUI", "screenPrefabs": ["screens/Title"] } ] } ])";
    AssetDatabase::SetRoot(root);
    auto loaded = ContentLoader::LoadScene(scene, "ui");
    // The global root is put back before the first ASSERT, which on failure would leave the test
    // with the root still on the temporary folder.
    AssetDatabase::SetRoot(original);
    fs::remove_all(root);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    auto* ui = scene.Find("UI")->GetComponent<TestUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->GetScreen<TitleScreen>(), nullptr);
    EXPECT_EQ(ui->GetScreen<TitleScreen>()->GetNode().Name(), "Title");
    EXPECT_EQ(ui->GetScreen<TitleScreen>()->GetNode().Parent(), &ui->GetNode());
}

TEST_F(BaseUITest, InsetsChainAndFullScreenStretches) {
    using namespace standard::RectTransformExtensions;
    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<Canvas>().UpdateLayout();
    Node& panelNode = scene.CreateNode("Panel", &canvasNode);
    auto& rt = panelNode.AddComponent<RectTransform>();
    // With the anchors on the canvas corners, offsets act as insets from its edges: right 20 gives
    // x = 400 - 20 = 380, top 30 gives y = 800 - 30 = 770. Right and top insets are stored as
    // negative offsets.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    Left(Right(Top(Bottom(rt, 40), 30), 20), 10);
    auto c = rt.GetWorldCorners();
    EXPECT_NEAR(c[0].x, 10, 1e-3f);
    EXPECT_NEAR(c[0].y, 40, 1e-3f);
    EXPECT_NEAR(c[2].x, 380, 1e-3f);
    EXPECT_NEAR(c[2].y, 770, 1e-3f);
    EXPECT_EQ(rt.OffsetMin(), vec2(10, 40));
    EXPECT_EQ(rt.OffsetMax(), vec2(-20, -30));

    // A doubled scale and centred anchors do not fit a full-screen panel, so SetFullScreen has to
    // reset them along with the offsets.
    panelNode.SetLocalScale({2, 2, 2});
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    SetFullScreen(rt);
    c = rt.GetWorldCorners();
    EXPECT_NEAR(c[0].x, 0, 1e-3f);
    EXPECT_NEAR(c[2].y, 800, 1e-3f);
    EXPECT_EQ(rt.AnchoredPosition(), vec2(0, 0));
    EXPECT_EQ(panelNode.LocalScale(), vec3(1, 1, 1));
}

}  // namespace
}  // namespace standard_ui_test
