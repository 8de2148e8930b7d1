// A headless UI frame: a scaled overlay canvas with a grid of 100 buttons (image, label, shadow), laid
// out and meshed as drawing would, with the pointer pressing and releasing every other frame. Prints the
// cost per frame and heap allocations per steady frame, with and without a label changing every frame.
// Also the cost of loading a font family.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

struct Fixture {
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Bench");
    Canvas* canvas = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<Text*> labels;
    int frame = 0;

    Fixture() {
        Screen::width = 1080;
        Screen::height = 1920;
        Node& root = scene.CreateNode("Canvas");
        root.SetActive(false);
        canvas = &root.AddComponent<Canvas>();
        auto& scaler = root.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        root.SetActive(true);
        Node& gridNode = scene.CreateNode("Grid", &root);
        auto& gridRect = gridNode.AddComponent<RectTransform>();
        gridRect.SetAnchorMin({0, 0});
        gridRect.SetAnchorMax({1, 1});
        gridRect.SetSizeDelta({0, 0});
        auto& grid = gridNode.AddComponent<GridLayoutGroup>();
        grid.cellSize = {100, 180};
        grid.spacing = {8, 8};
        grid.constraint = GridConstraint::FixedColumnCount;
        grid.constraintCount = 10;
        for (int i = 0; i < 100; ++i) {
            Node& cell = scene.CreateNode("Button" + std::to_string(i), &gridNode);
            cell.AddComponent<RectTransform>();
            cell.AddComponent<Image>().SetColor(Color(0.2f, 0.4f, 0.8f, 1));
            cell.AddComponent<Button>();
            Node& labelNode = scene.CreateNode("Label", &cell);
            auto& labelRect = labelNode.AddComponent<RectTransform>();
            labelRect.SetAnchorMin({0, 0});
            labelRect.SetAnchorMax({1, 1});
            labelRect.SetSizeDelta({0, 0});
            auto& label = labelNode.AddComponent<Text>();
            label.SetText("Item " + std::to_string(i));
            label.SetAlignment(TextAnchor::MiddleCenter);
            label.SetResizeTextForBestFit(true);
            label.raycastTarget = false;
            labelNode.AddComponent<Shadow>();
            labels.push_back(&label);
        }
        graphics.reserve(1000);
        for (int i = 0; i < 30; ++i) Frame();  // past every Start, buffers and the glyph atlas grown
    }

    // One frame as the windowed backend runs it, minus the GL calls: events, updates, layout, meshes.
    void Frame() {
        if (++frame % 2 == 0) backend.QueuePointer({540, 1700}, (frame / 2) % 2 == 0);
        engine.Step(1.0f / 60.0f);
        canvas->UpdateLayout();
        graphics.clear();
        canvas->CollectGraphics(graphics);
        for (Graphic* g : graphics) benchmark::DoNotOptimize(g->GetMesh().CurrentVertCount());
    }
};

void BM_UiSteadyFrame(benchmark::State& state) {
    Fixture f;
    long long before = bench::AllocationCount(), frames = 0;
    for (auto _ : state) {
        f.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_UiSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWithChangingLabel(benchmark::State& state) {
    // One label rewritten every frame (a counting number): a best-fit relayout and mesh rebuild.
    Fixture f;
    std::string texts[2] = {"Score 1234", "Score 1235"};
    long long before = bench::AllocationCount(), frames = 0;
    for (auto _ : state) {
        f.labels.front()->SetText(texts[frames % 2]);
        f.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_UiFrameWithChangingLabel)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    Fixture f;
    EventSystem& events = *f.scene.GetSystem<EventSystem>();
    std::vector<RaycastResult> hits;
    events.RaycastAll({540, 1700}, hits);
    long long before = bench::AllocationCount();
    for (auto _ : state) {
        events.RaycastAll({540, 1700}, hits);
        benchmark::DoNotOptimize(hits.size());
    }
    state.counters["allocs_per_cast"] =
        double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

// A font family from the system files: the regular face is read and opened at load, the other styles
// when first used. Loading and the first text, then the same with every style used once.
void FontLoad(benchmark::State& state, bool everyStyle) {
    const std::string base = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
    for (auto _ : state) {
        auto font = Font::Load("DejaVuSans", base + ".ttf", base + "-Bold.ttf", base + "-Oblique.ttf",
                               base + "-BoldOblique.ttf");
        if (!font) {
            state.SkipWithError(font.ErrorMessage().c_str());
            return;
        }
        for (int s = 0; s < (everyStyle ? 4 : 1); ++s)
            font.Value()->RequestCharactersInTexture("Item 0", 28, FontStyle(s));
        benchmark::DoNotOptimize(font.Value()->AtlasVersion());
    }
}
void BM_FontLoadAndFirstText(benchmark::State& state) {
    FontLoad(state, false);
}
void BM_FontLoadEveryStyleUsed(benchmark::State& state) {
    FontLoad(state, true);
}
BENCHMARK(BM_FontLoadAndFirstText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontLoadEveryStyleUsed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
