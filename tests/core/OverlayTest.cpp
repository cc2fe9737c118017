/*
 * Draws the debug overlay onto a canvas that records calls instead of painting, then checks the
 * recorded texts, lines and triangle count. The fixture hands the canvas to MeGUI, which the
 * widgets draw through, and keeps a plain pointer for reading the records back. Time comes from
 * the engine's clock, so samples and refits happen only as a test advances it or steps frames.
 * Records pile up across frames, so a test clears them just before the draw it wants to examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/log/Qonsole.h"
#include "core/overlay/Colors.h"
#include "core/overlay/GuiCanvas.h"
#include "core/overlay/MeGUI.h"
#include "core/overlay/PerfGUI.h"
#include "core/samplers/CoarseSampler.h"
#include "core/samplers/RuntimeSamplers.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using engine::Color32;
using engine::Vector2;

// Records what is drawn; text is 6 px a character and 10 px high.
class RecordingCanvas final : public GuiCanvas {
public:
    struct Written {
        Vector2 at;
        std::string text;
        Color32 color;
    };
    struct Drawn {
        Vector2 from, to;
        Color32 color;
    };

    // Twice the 362 x 643 reference size used below, so one GUI unit is two pixels unless a test
    // changes the screen.
    Vector2 screen{724.0f, 1286.0f};
    Pointer pointer;
    std::vector<Written> texts;
    std::vector<Drawn> lines;
    int triangles = 0;

    Vector2 ScreenSize() const override { return screen; }
    float LineHeight() const override { return 10.0f; }
    Vector2 TextSize(const std::string& text) const override { return {6.0f * static_cast<float>(text.size()), 10.0f}; }
    Pointer PointerNow() const override { return pointer; }
    void Text(Vector2 at, const std::string& text, Color32 color) override { texts.push_back({at, text, color}); }
    void Line(Vector2 from, Vector2 to, Color32 color) override { lines.push_back({from, to, color}); }
    void Triangle(Vector2, Vector2, Vector2, Color32) override { ++triangles; }

    void Clear() {
        texts.clear();
        lines.clear();
        triangles = 0;
    }
    // Keeps the drawing order, so comparing the result with a list checks the order of the labels
    // as well as their text.
    std::vector<std::string> Labels() const {
        std::vector<std::string> all;
        for (const auto& t : texts) all.push_back(t.text);
        return all;
    }
    // The first match, or null when the text was not drawn. The pointer leads into texts, so it is
    // valid only until the next Clear or drawn text.
    const Written* Find(const std::string& text) const {
        for (const auto& t : texts) {
            if (t.text == text) return &t;
        }
        return nullptr;
    }
    size_t LinesOf(Color32 color) const {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.color == color; }));
    }
};

TEST(ColorsTest, Arithmetic) {
    const Color32 c{100, 50, 200, 30};
    // 0.5 x 255 is 127.5, and the fraction is cut off, not rounded.
    EXPECT_EQ(Colors::Alpha(c, 0.5f), (Color32{100, 50, 200, 127}));
    EXPECT_EQ(Colors::AlphaWash(c), (Color32{100, 50, 200, 0}));
    EXPECT_EQ(Colors::AlphaWash(Colors::Background), (Color32{44, 42, 42, 179}));
    EXPECT_FLOAT_EQ(Colors::Value(c), 200.0f / 255.0f);
    // The largest channel, 200, is brought to 255, a factor of 1.275: 100 gives 127.5 and 50 gives
    // 63.75, both cut down. Alpha stays at 30.
    EXPECT_EQ(Colors::WithValue(c, 1.0f), (Color32{127, 63, 255, 30}));
    EXPECT_EQ(Colors::WithValue(Colors::Black, 1.0f), Colors::Black);  // no value to scale
    // The blue channel would reach 400 and stops at 255; the others simply double.
    EXPECT_EQ(Colors::MultValue(c, 2.0f), (Color32{200, 100, 255, 30}));
    EXPECT_EQ(Colors::MultValue(Colors::Success, 0.55f), (Color32{46, 93, 46, 255}));
}

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() {
        // Ownership passes to MeGUI, so the address is taken before the move. The canvas is in
        // place before the launch, so no frame runs without it.
        auto owned = std::make_unique<RecordingCanvas>();
        canvas = owned.get();
        MeGUI::SetCanvas(std::move(owned));
        h.Launch();
        qonsole = engine::ScriptableObject::CreateInstance<Qonsole>();
    }
    ~OverlayTest() override {
        // The canvas and the matrix are shared by the whole process. Both are put back here, or
        // the scale left by one test would carry over into the next.
        MeGUI::SetCanvas(nullptr);
        MeGUI::GUIMatrix() = MeGUI::Matrix();
    }
    // A graph fed a constant value for `slots` full periods.
    PerfGUI& Graphing(float value, int slots) {
        PerfGUI& gui = engine::GameObject::Create("perf").AddComponent<PerfGUI>();
        // The value is captured by copy because the sampler is still called after this function
        // has returned.
        gui.SetCustomSampler([value] { return value; });
        // One step more than slots: with 3 slots, four steps enclose three gaps of 0.75 s, and a
        // period is complete only once a later sample follows it.
        for (int i = 0; i <= slots; ++i) {
            h.clock().AdvanceSeconds(0.75);
            h.Step();
        }
        return gui;
    }
    // Press and release each get a frame of their own, as the GUI sees only the pointer state of
    // the current frame. The state is cleared at the end so that later steps don't repeat the
    // release.
    void Tap(Vector2 down, Vector2 up) {
        canvas->pointer = {true, false, down};
        h.Step();
        canvas->pointer = {false, true, up};
        h.Step();
        canvas->pointer = {};
    }

    // The stock samplers run in debug builds.
    engine::testing::HeadlessEngine h{engine::testing::HeadlessEngine::WithDebugBuild(true)};
    // Declared after h and therefore released before it, while the engine still exists.
    engine::Ref<Qonsole> qonsole;
    RecordingCanvas* canvas = nullptr;
};

TEST_F(OverlayTest, TheGuiSpaceFollowsTheReferenceWidthOrHeight) {
    engine::Rect space;
    // 724 / 362 and 1286 / 643 are both 2, so the width fits exactly.
    MeGUI::NormalizeGUIScale({362.0f, 643.0f}, space);  // portrait screen
    EXPECT_FLOAT_EQ(space.width, 362.0f);
    EXPECT_FLOAT_EQ(MeGUI::GUIMatrix().scale, 2.0f);
    canvas->screen = {1286.0f, 724.0f};  // landscape
    // Now the height is the fixed side: 724 pixels for 643 units is a scale of about 1.126, and
    // the 1286 pixels of width become about 1142 units.
    MeGUI::NormalizeGUIScale({362.0f, 643.0f}, space);
    EXPECT_FLOAT_EQ(space.height, 643.0f);
    EXPECT_FLOAT_EQ(space.width, 643.0f * 1286.0f / 724.0f);
    EXPECT_FLOAT_EQ(MeGUI::GUIMatrix().scale, 724.0f / 643.0f);
}

TEST_F(OverlayTest, TheDefaultGraph) {
    PerfGUI& gui = Graphing(40.0f, 3);
    canvas->Clear();
    h.Step();
    // The range labels keep the initial range until the first refit; the newest mean; no deviation.
    EXPECT_EQ(canvas->Labels(), (std::vector<std::string>{"75", "15", "40"}));
    EXPECT_EQ(canvas->triangles, 2);  // the background
    // This colour keeps the background's hue and alpha but takes the brightness of the graph's
    // line.
    EXPECT_EQ(canvas->LinesOf(Colors::WithValue(Colors::Background, Colors::Value(Colors::Success))), 4u);
    EXPECT_GE(canvas->LinesOf(Colors::Success), 1u);  // the mean line
    EXPECT_EQ(canvas->LinesOf(Colors::MultValue(Colors::Success, 0.55f)), 0u);
    // The box is 180 x 60 GUI units at (8, 8): twice that in pixels on this screen.
    const RecordingCanvas::Written* ceiling = canvas->Find("75");
    ASSERT_NE(ceiling, nullptr);
    // 11 units from the left edge of the screen, so 22 pixels.
    EXPECT_FLOAT_EQ(ceiling->at.x, (8.0f + 1.0f + 2.0f) * 2.0f);

    // Refitted after 1.6 s: flat input gives mean +- 1.
    for (int i = 0; i < 100; ++i) h.Step();
    EXPECT_FLOAT_EQ(gui.Graph().Ceiling(), 41.0f);
    EXPECT_FLOAT_EQ(gui.Graph().Floor(), 39.0f);
}

TEST_F(OverlayTest, ATapTogglesTheDeviation) {
    PerfGUI& gui = Graphing(40.0f, 3);
    const Color32 dim = Colors::MultValue(Colors::Success, 0.55f);
    // In pixels the box spans 16 to 376 across and 16 to 136 down. The two points differ, which
    // shows that a tap may move as long as both ends lie inside.
    Tap({100.0f, 60.0f}, {110.0f, 70.0f});  // inside the box (pixels)
    EXPECT_EQ(gui.m_DrawOptions, Histogram::Default | Histogram::StdDev);
    canvas->Clear();
    h.Step();
    EXPECT_NE(canvas->Find("0.0"), nullptr);  // the deviation label
    EXPECT_GE(canvas->LinesOf(dim), 1u);      // the deviation line, dimmed
    Tap({100.0f, 60.0f}, {900.0f, 900.0f});   // released outside: no tap
    EXPECT_EQ(gui.m_DrawOptions, Histogram::Default | Histogram::StdDev);
    Tap({100.0f, 60.0f}, {100.0f, 60.0f});
    EXPECT_EQ(gui.m_DrawOptions, Histogram::Default);
}

TEST_F(OverlayTest, ValueLabels) {
    struct Case {
        float value;
        int32_t flags;
        std::string mean;  // empty: none drawn
        std::string deviation;
    };
    // 7.25 is exact in binary, so it is a true tie and must round up to 7.3, where rounding half
    // to even would give 7.2. A whole mean loses its decimal and 42.6 is shown without one, while
    // the deviation keeps its decimal even at zero.
    const Case cases[] = {
        {7.25f, Histogram::MeanLabel, "7.3", ""},
        {7.0f, Histogram::MeanLabel, "7", ""},
        {42.6f, Histogram::MeanLabel | Histogram::StdDevLabel, "43", "0.0"},
    };
    for (const Case& c : cases) {
        Histogram graph(TimeInterval::OfSeconds(1.0), 4);
        graph.SampleValue(c.value);
        h.clock().AdvanceSeconds(1.0);
        // The second sample, one period later, completes the first slot. Both samples are equal,
        // so the mean is the value itself and the deviation is zero.
        graph.SampleValue(c.value);
        canvas->Clear();
        graph.DrawOnGUI({0, 0, 100, 100}, Colors::Success, Colors::Background, c.flags);
        std::vector<std::string> want;
        if (!c.mean.empty()) want.push_back(c.mean);
        if (!c.deviation.empty()) want.push_back(c.deviation);
        EXPECT_EQ(canvas->Labels(), want) << c.value;
    }

    // The mean label sits 0.17 x height lower without the deviation label; the deviation one higher without the mean.
    Histogram graph(TimeInterval::OfSeconds(1.0), 4);
    graph.SampleValue(50.0f);
    h.clock().AdvanceSeconds(1.0);
    graph.SampleValue(50.0f);
    // Clears first so that index counts the labels of this draw alone: with both drawn, 0 is the
    // mean and 1 the deviation. A label that is not there makes at() throw.
    const auto yOf = [&](int32_t flags, size_t index) {
        canvas->Clear();
        graph.DrawOnGUI({0, 0, 100, 100}, Colors::Success, Colors::Background, flags);
        return canvas->texts.at(index).at.y;
    };
    const float meanBoth = yOf(Histogram::Label, 0);
    const float deviationBoth = yOf(Histogram::Label, 1);
    // y grows downwards, so the lower label has the larger y; 0.17 of the height of 100 is 17.
    EXPECT_FLOAT_EQ(yOf(Histogram::MeanLabel, 0) - meanBoth, 17.0f);
    EXPECT_FLOAT_EQ(deviationBoth - yOf(Histogram::StdDevLabel, 0), 17.0f);
}

TEST_F(OverlayTest, TheDeviationLineHasOneVertexFewerUntilTheRingIsFull) {
    Histogram graph(TimeInterval::OfSeconds(1.0), 5);
    // Four samples complete three slots, with means 10, 20 and 30; the 40 belongs to a period
    // still running. The ring holds five, so it is not yet full.
    for (const float v : {10.0f, 20.0f, 30.0f, 40.0f}) {
        graph.SampleValue(v);
        h.clock().AdvanceSeconds(1.0);
    }
    canvas->Clear();
    graph.DrawOnGUI({0, 0, 100, 100}, Colors::Red, Colors::None, Histogram::Graph);
    const Color32 dim = Colors::MultValue(Colors::Red, 0.55f);
    EXPECT_EQ(canvas->LinesOf(Colors::Red), 2u);  // 3 slots: 3 vertices
    EXPECT_EQ(canvas->LinesOf(dim), 1u);          // 2 vertices
    // Means outside the range sit at its edges: the newest (30) at the right edge, at the top.
    EXPECT_FLOAT_EQ(canvas->lines.at(0).from.x, 100.0f);
    // The line is drawn from the newest mean backwards, which is why the start of the first
    // recorded line is the one to check.
    EXPECT_FLOAT_EQ(canvas->lines.at(0).from.y, 0.0f);
}

TEST_F(OverlayTest, SettingsThatCannotDrawSwitchTheGraphOff) {
    struct Case {
        const char* name;
        void (*spoil)(PerfGUI&);
    };
    // Each entry spoils one setting and leaves the rest at their defaults, so the refusal can only
    // come from that setting.
    const Case cases[] = {
        {"clear line", [](PerfGUI& g) { g.m_Line = Colors::Clear; }},
        {"no slots", [](PerfGUI& g) { g.m_MaxSampleCount = 0; }},
        {"no period", [](PerfGUI& g) { g.m_SamplePeriod = TimeInterval::Zero; }},
        {"nothing drawn", [](PerfGUI& g) { g.m_DrawOptions = Histogram::None; }},
        {"empty placement", [](PerfGUI& g) { g.m_Placement = engine::Rect(); }},
    };
    for (const Case& c : cases) {
        PerfGUI& gui = engine::GameObject::Create("perf").AddComponent<PerfGUI>();
        c.spoil(gui);
        h.ClearLog();
        // The settings are judged on enabling, and the component was already enabled with good
        // ones when it was added. Switching it off and on repeats that check with the spoiled
        // setting, without a frame being stepped.
        gui.SetEnabled(false);
        gui.SetEnabled(true);
        EXPECT_FALSE(gui.enabled()) << c.name;
        const std::vector<std::string> logged = h.LoggedMessages(engine::LogType::Log);
        ASSERT_EQ(logged.size(), 1u) << c.name;
        EXPECT_NE(logged[0].find("skipping FPS histogram due to configuration!"), std::string::npos) << c.name;
    }
}

TEST_F(OverlayTest, SamplerLinesSkipSamplersThatAreNotReady) {
    CoarseSampler disposed("Memory", "System Used Memory");
    disposed.Dispose();
    // The line number comes back unchanged, so a skipped sampler leaves no gap in the stack.
    EXPECT_EQ(RuntimeSamplers::DoGUILine(disposed, 3), 3);
    EXPECT_TRUE(canvas->texts.empty());

    const engine::Ref<RuntimeSamplers> asset = engine::ScriptableObject::CreateInstance<RuntimeSamplers>();
    // Gives the stock samplers enough frames to become ready; before that their lines would be
    // skipped too.
    for (int i = 0; i < 320; ++i) h.Step();
    canvas->Clear();
    asset->DebugDrawOnGUI();
    ASSERT_EQ(canvas->texts.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(canvas->texts[0].text.rfind("System Used Memory: max=", 0), 0u);
    EXPECT_NE(canvas->texts[1].text.find(", stdev=0.0"), std::string::npos);
    EXPECT_LT(canvas->texts[1].at.y, canvas->texts[0].at.y);  // stacked upwards
}

}  // namespace
}  // namespace Quellix::Ostrel
