// No parameter change may click: every parameter of the built VST3 jumped
// between the ends of its range at a block boundary (and moved by automation
// every block), with a steady tone on the track and a kick on the sidechain.
#include "PluginSession.h"
#include "support/ClickProbe.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using zuvhost::PluginSession;
using zuvtest::ClickScene;

namespace
{
constexpr double rate = 48000.0;
constexpr double limitDb = 20.0;

struct Scene
{
    int engine = 0; // 0 shape, 1 level, 2 focus
    int midSide = 0;
    int block = 512;
};

juce::String describe (const Scene& s)
{
    static const char* const names[] = { "Shape", "Level", "Focus" };
    return juce::String (names[s.engine]) + (s.midSide ? " M/S" : " L/R") + " block " + juce::String (s.block);
}

std::unique_ptr<PluginSession> openScene (const Scene& scene)
{
    juce::String error;
    auto s = PluginSession::load (juce::File (juce::String (ZUV_VST3_BUNDLE)), rate, scene.block, error);
    if (s == nullptr || ! s->setLayout (2, 2))
        return nullptr;
    s->findParameter ("Engine")->setValue ((float) scene.engine / 2.0f);
    s->findParameter ("Mode")->setValue ((float) scene.midSide);
    s->setParameterText ("Amount", "60");
    return s;
}

// Plays the scene for `samples` samples; before each block `automate` gets the
// block's first sample. Returns the two output channels.
std::array<std::vector<float>, 2> play (PluginSession& s, int samples, const std::function<void (int)>& automate)
{
    std::array<std::vector<float>, 2> out { std::vector<float> ((size_t) samples), std::vector<float> ((size_t) samples) };
    juce::AudioBuffer<float> main (2, s.blockSize()), side (2, s.blockSize());
    for (int pos = 0; pos < samples; pos += s.blockSize())
    {
        const int n = std::min (s.blockSize(), samples - pos);
        automate (pos);
        main.setSize (2, n, false, false, true);
        side.setSize (2, n, false, false, true);
        for (int t = 0; t < n; ++t)
        {
            for (int c = 0; c < 2; ++c)
                main.setSample (c, t, ClickScene::track (c, pos + t, rate));
            const float k = ClickScene::kick (pos + t, rate);
            side.setSample (0, t, k);
            side.setSample (1, t, k);
        }
        s.process (main, &side);
        for (int c = 0; c < 2; ++c)
            std::copy (main.getReadPointer (c), main.getReadPointer (c) + n, out[(size_t) c].data() + pos);
    }
    return out;
}

// The first block boundary 12 ms into the second kick, where the cut is deep.
int changePoint (int block)
{
    const int wanted = (int) (0.262 * rate);
    return (wanted + block - 1) / block * block;
}

double worstClick (const std::array<std::vector<float>, 2>& out, int from, int length)
{
    const int ms20 = (int) (0.02 * rate);
    double worst = -200.0;
    for (const auto& channel : out)
        worst = std::max (worst, zuvtest::clickDb (channel, from, length, from - ms20, from + length, ClickScene::toneHz, rate));
    return worst;
}

// ZUV_CLICK_REPORT=1 prints every figure, for comparing versions.
void report (const Scene& scene, const juce::String& what, double db)
{
    if (std::getenv ("ZUV_CLICK_REPORT") != nullptr)
        std::printf ("%-24s %-36s %+6.1f dB\n", describe (scene).toRawUTF8(), what.toRawUTF8(), db);
}

bool isContinuous (juce::AudioProcessorParameter& p)
{
    return ! p.isBoolean() && p.getNumSteps() > 2;
}

// The display names of the plug-in's parameters that pass the filter.
juce::StringArray parameterNames (const Scene& scene, const std::function<bool (juce::AudioProcessorParameter&)>& wanted)
{
    juce::StringArray names;
    if (auto probe = openScene (scene))
        for (auto* p : probe->plugin().getParameters())
            if (wanted (*p))
                names.add (p->getName (256));
    return names;
}

// Plays the scene with the parameter at `from` (normalised) until the change
// point, then lets `move` drive it before each block (it gets the parameter
// and how many samples have passed since the change). Returns the worst click
// from the change point over `window` samples.
double clickWhenMoved (const Scene& scene, const juce::String& name, float from, int window,
                       const std::function<void (juce::AudioProcessorParameter&, int)>& move)
{
    auto s = openScene (scene);
    if (s == nullptr)
        return 1000.0;
    auto* p = s->findParameter (name);
    p->setValue (from);
    s->prepare();
    const int change = changePoint (scene.block);
    const auto out = play (*s, change + window + (int) (0.01 * rate), [&] (int pos) {
        if (pos >= change)
            move (*p, pos - change);
    });
    return worstClick (out, change, window);
}

// Every parameter jumped both ways between the ends of its range; the engine
// from the scene's own to each of the others.
void checkJumps (const Scene& scene)
{
    const auto names = parameterNames (scene, [] (auto&) { return true; });
    ASSERT_FALSE (names.isEmpty());
    for (const auto& name : names)
    {
        // The mode switch is covered by its own scene value.
        if (name == "Mode" && scene.midSide == 1)
            continue;
        std::vector<std::pair<float, float>> jumps { { 0.0f, 1.0f }, { 1.0f, 0.0f } };
        if (name == "Engine")
        {
            jumps.clear();
            const float own = (float) scene.engine / 2.0f;
            for (int other = 0; other < 3; ++other)
                if (other != scene.engine)
                    jumps.push_back ({ own, (float) other / 2.0f });
        }
        for (const auto& [from, to] : jumps)
        {
            const double click = clickWhenMoved (scene, name, from, (int) (0.02 * rate), [to] (auto& p, int since) {
                if (since == 0)
                    p.setValue (to);
            });
            const auto what = name + " " + juce::String (from) + " -> " + juce::String (to);
            report (scene, what, click);
            EXPECT_LT (click, limitDb) << describe (scene) << ": " << what;
        }
    }
}

// Every continuous parameter moved by automation across its range over 100 ms,
// one step per block.
void checkRamps (const Scene& scene)
{
    const auto names = parameterNames (scene, [] (auto& p) { return isContinuous (p); });
    ASSERT_FALSE (names.isEmpty());
    const int length = (int) (0.1 * rate);
    for (const auto& name : names)
        for (const float from : { 0.0f, 1.0f })
        {
            const double click = clickWhenMoved (scene, name, from, length + (int) (0.02 * rate), [=] (auto& p, int since) {
                if (since <= length)
                    p.setValue (from + (1.0f - 2.0f * from) * (float) since / (float) length);
            });
            const auto what = name + " automated from " + juce::String (from);
            report (scene, what, click);
            EXPECT_LT (click, limitDb) << describe (scene) << ": " << what;
        }
}
} // namespace

class ParameterClicks : public testing::TestWithParam<Scene>
{
};

TEST_P (ParameterClicks, AJumpAtABlockBoundaryFadesInsteadOfClicking)
{
    checkJumps (GetParam());
}

TEST_P (ParameterClicks, AutomationMovingEveryBlockStaysSmooth)
{
    checkRamps (GetParam());
}

std::string sceneName (const Scene& s)
{
    static const char* const engines[] = { "Shape", "Level", "Focus" };
    return std::string (engines[s.engine]) + (s.midSide ? "MidSide" : "LeftRight") + "Block" + std::to_string (s.block);
}

std::vector<Scene> everyScene()
{
    std::vector<Scene> scenes;
    for (int block : { 512, 37, 1 })
        for (int engine : { 0, 1, 2 })
            for (int midSide : { 0, 1 })
                scenes.push_back ({ engine, midSide, block });
    return scenes;
}

INSTANTIATE_TEST_SUITE_P (EnginesModesAndBlocks, ParameterClicks, testing::ValuesIn (everyScene()),
                          [] (const testing::TestParamInfo<Scene>& info) { return sceneName (info.param); });
