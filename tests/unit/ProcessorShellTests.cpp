/*
 * Checks how the frame in ProcessorBase hands audio to a product, and which buses and identity the
 * plugin's own processor shows a host. RecordingProcessor overrides the DSP hooks to log pointers
 * and sizes instead of processing sound. A slicing test sets the bus layout, calls prepareToPlay,
 * sends blocks through processBlock and then reads that log. The layout and identity tests query
 * the real Processor directly and send no audio.
 */
#include "core/DiagnosticLog.h"
#include "core/Platform.h"
#include "core/ProcessorBase.h"
#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/Processor.h"
#include "support/TestAppData.h"

#include <gtest/gtest.h>

using zo::core::ProcessorBase;
using zo::core::ProcessorConfig;

namespace
{
// A product that records every slice the frame hands it.
class RecordingProcessor : public ProcessorBase
{
public:
    // The pointers are kept so that addresses can be compared. They point into the caller's buffer
    // and are valid only as long as it lives.
    struct Slice
    {
        const float* main0;
        int mainChannels, samples;
        const float* side0;
        int sideChannels, sideSamples;
        bool twoBuffer;
    };

    explicit RecordingProcessor (bool sidechain)
        : ProcessorBase (makeConfig (sidechain), zo::plugins::zuv::params::createLayout(), {}, {})
    {
    }

    // Static because it runs while the base class is being constructed, before any member of this
    // object exists.
    static ProcessorConfig makeConfig (bool sidechain)
    {
        ProcessorConfig c;
        c.name = "ZUV";
        c.version = "1.2.1";
        c.stateVersion = 2;
        c.hasSidechain = sidechain;
        c.company = "zorvane";
        c.bypassId = "bypass";
        return c;
    }

    // Logs what the frame passes on, which can differ from the host's values: a block size of 0
    // arrives here as 1.
    void prepareDsp (double rate, int block) override { prepared.push_back ({ rate, block }); }
    void processDsp (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& side) override
    {
        // Channel 0 may be asked for only when the side buffer has channels, so a disabled
        // sidechain is logged as a null pointer.
        slices.push_back ({ main.getReadPointer (0), main.getNumChannels(), main.getNumSamples(),
                            side.getNumChannels() > 0 ? side.getReadPointer (0) : nullptr, side.getNumChannels(),
                            side.getNumSamples(), true });
    }
    void processDsp (juce::AudioBuffer<float>& main) override
    {
        slices.push_back ({ main.getReadPointer (0), main.getNumChannels(), main.getNumSamples(), nullptr, 0, 0, false });
    }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    std::vector<std::pair<double, int>> prepared;
    std::vector<Slice> slices;
};

// Starts from the current layout so that only input bus 1 changes. The processor must have that
// second input bus; a refused layout comes back as false.
bool enableSidechain (juce::AudioProcessor& p, const juce::AudioChannelSet& set)
{
    auto layout = p.getBusesLayout();
    layout.inputBuses.getReference (1) = set;
    return p.setBusesLayout (layout);
}
} // namespace

TEST (SlicingFrame, BlocksAreCutIntoViewsOfAtMostTheMaximumSize)
{
    struct Case
    {
        bool sidechain;
        int blockSize;
        // Expected slice lengths for a maximum of 256. They add up to blockSize, as in 1000 = 3 *
        // 256 + 232.
        std::vector<int> lengths;
    };
    const Case cases[] = {
        { true, 1000, { 256, 256, 256, 232 } },
        { true, 1024, { 256, 256, 256, 256 } },
        { true, 100, { 100 } }, // one slice, still through the two-buffer hook
        { false, 1000, { 256, 256, 256, 232 } },
        { false, 200, { 200 } }, // fits: the whole buffer in one call
    };
    for (const auto& c : cases)
    {
        RecordingProcessor p (c.sidechain);
        if (c.sidechain)
        {
            ASSERT_TRUE (enableSidechain (p, juce::AudioChannelSet::stereo()));
        }
        p.prepareToPlay (48000.0, 256);

        // JUCE passes all buses in one buffer: channels 0 and 1 are the main bus, 2 and 3 the
        // sidechain.
        juce::AudioBuffer<float> buffer (c.sidechain ? 4 : 2, c.blockSize);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        // Has to stop the test on a mismatch, because the loop below indexes slices by the
        // expected count.
        ASSERT_EQ (p.slices.size(), c.lengths.size()) << "block " << c.blockSize;
        int offset = 0;
        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            const auto& s = p.slices[i];
            EXPECT_EQ (s.samples, c.lengths[i]);
            // For 1000 samples the slices must start at samples 0, 256, 512 and 768 of the host's
            // own memory.
            EXPECT_EQ (s.main0, buffer.getReadPointer (0) + offset) << "slices are views, not copies";
            EXPECT_EQ (s.mainChannels, 2);
            EXPECT_EQ (s.twoBuffer, c.sidechain);
            if (c.sidechain)
            {
                EXPECT_EQ (s.sideChannels, 2);
                EXPECT_EQ (s.side0, buffer.getReadPointer (2) + offset);
                EXPECT_EQ (s.sideSamples, c.lengths[i]);
            }
            offset += c.lengths[i];
        }
    }
}

TEST (SlicingFrame, DisabledSidechainGivesAnEmptyBufferNeverAStaleOne)
{
    RecordingProcessor p (true);
    ASSERT_TRUE (enableSidechain (p, juce::AudioChannelSet::stereo()));
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> withSide (4, 300);
    juce::MidiBuffer midi;
    p.processBlock (withSide, midi);

    // The same instance goes on without its sidechain, so anything kept from the first block would
    // show up in the second slice.
    p.releaseResources();
    ASSERT_TRUE (enableSidechain (p, juce::AudioChannelSet::disabled()));
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> mainOnly (2, 300);
    p.processBlock (mainOnly, midi);

    ASSERT_EQ (p.slices.size(), 2u);
    EXPECT_EQ (p.slices[0].sideChannels, 2);
    EXPECT_EQ (p.slices[1].sideChannels, 0);
    EXPECT_EQ (p.slices[1].sideSamples, 0);
    // The choice of hook follows the hasSidechain setting, not whether the bus is currently
    // enabled.
    EXPECT_TRUE (p.slices[1].twoBuffer);
}

TEST (SlicingFrame, UnpreparedEmptyOrChannelLessBlocksReturnAtOnceButStampTheHeartbeat)
{
    RecordingProcessor p (true);
    juce::MidiBuffer midi;
    auto& log = zo::core::DiagnosticLog::instance();

    auto stampedBy = [&] (juce::AudioBuffer<float>& b) {
        // Puts time between this call and the stamp of the previous one, which could otherwise
        // equal `before` and pass for a new stamp.
        juce::Thread::sleep (3);
        const auto before = zo::core::platform::tickCountMs();
        p.processBlock (b, midi);
        return log.lastAudioTick() >= before;
    };

    juce::AudioBuffer<float> audio (2, 64);
    audio.setSample (0, 0, 0.5f);
    EXPECT_TRUE (stampedBy (audio)); // not prepared yet
    EXPECT_EQ (audio.getSample (0, 0), 0.5f);

    p.prepareToPlay (44100.0, 0); // block size below 1 is treated as 1
    EXPECT_EQ (p.getMaxBlockSize(), 1);
    ASSERT_EQ (p.prepared.size(), 1u);
    EXPECT_EQ (p.prepared[0].second, 1);

    juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 64);
    EXPECT_TRUE (stampedBy (noSamples));
    EXPECT_TRUE (stampedBy (noChannels));
    EXPECT_TRUE (p.slices.empty());

    // Releasing undoes prepareToPlay; if it did not, the 64 samples would be logged as slices.
    p.releaseResources();
    EXPECT_TRUE (stampedBy (audio));
    EXPECT_TRUE (p.slices.empty());
}

TEST (BusLayouts, AcceptedAndRejected)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out, side;
        bool accepted;
        const char* what;
    };
    const Case cases[] = {
        { Set::mono(), Set::mono(), Set::disabled(), true, "mono in, mono out" },
        { Set::stereo(), Set::stereo(), Set::disabled(), true, "stereo in, stereo out" },
        { Set::mono(), Set::stereo(), Set::disabled(), false, "mono in, stereo out" },
        { Set::create5point1(), Set::create5point1(), Set::disabled(), false, "5.1 main" },
        { Set::disabled(), Set::disabled(), Set::disabled(), false, "main disabled" },
        { Set::stereo(), Set::stereo(), Set::mono(), true, "mono sidechain under stereo" },
        { Set::stereo(), Set::stereo(), Set::stereo(), true, "stereo sidechain" },
        { Set::stereo(), Set::stereo(), Set::discreteChannels (3), false, "3-channel sidechain" },
    };
    // One instance serves all rows, because the check only answers the question and does not apply
    // the layout.
    zo::plugins::zuv::Processor p;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        // Order matters: input bus 0 is main, input bus 1 the sidechain.
        layout.inputBuses.add (c.side);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted) << c.what;
    }
}

TEST (ProcessorIdentity, NameBusesProgramsAndLatency)
{
    zo::plugins::zuv::Processor p;
    EXPECT_EQ (p.getName(), "ZUV");
    EXPECT_EQ (p.getBusCount (true), 2);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_FALSE (p.getBus (true, 1)->isEnabledByDefault());
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.productDataFolder(), zuvtest::appDataFolder().getChildFile ("zorvane").getChildFile ("ZUV"));
}
