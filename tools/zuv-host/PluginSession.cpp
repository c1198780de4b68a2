/*
 * Wraps one VST3 plug-in instance for a host: finds and creates it, sets its buses, passes audio
 * through it, and reads or writes its parameters and state. A session comes from load();
 * setLayout() may follow at any time, and prepare() must run before process(). The stored rate and
 * block size feed each prepare(), and a flag remembers whether a release is due. Audio goes
 * through a work buffer wide enough for all the plug-in's channels, so callers can hand over main
 * and sidechain separately.
 */
#include "PluginSession.h"

namespace zuvhost
{
std::unique_ptr<PluginSession> PluginSession::load (const juce::File& bundle, double sampleRate, int blockSize,
                                                    juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    std::unique_ptr<PluginSession> session (new PluginSession());
    // A bundle can hold several plug-ins; the first one found is used.
    session->desc = *found[0];
    session->rate = sampleRate;
    session->block = blockSize;
    session->instance = format.createInstanceFromDescription (session->desc, sampleRate, blockSize, error);
    if (session->instance == nullptr)
    {
        // Makes sure a null result comes with a message to print.
        if (error.isEmpty())
            error = "the plug-in could not be instantiated";
        return nullptr;
    }
    return session;
}

PluginSession::~PluginSession()
{
    // Null when load() gives up on a session whose instance could not be created.
    if (instance != nullptr)
        release();
}

// Gives the main input and output the same channel set and the second input the sidechain's, or
// disables it for 0. Fails without a main input or output, or when a sidechain is asked for and
// there is no second input bus.
bool PluginSession::setLayout (int mainCh, int sidechainCh)
{
    auto& p = *instance;
    auto layout = p.getBusesLayout();
    const auto mainSet = juce::AudioChannelSet::canonicalChannelSet (mainCh);
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;
    layout.inputBuses.getReference (0) = mainSet;
    layout.outputBuses.getReference (0) = mainSet;
    if (layout.inputBuses.size() > 1)
        layout.inputBuses.getReference (1) =
            sidechainCh > 0 ? juce::AudioChannelSet::canonicalChannelSet (sidechainCh) : juce::AudioChannelSet::disabled();
    else if (sidechainCh > 0)
        return false;

    // Buses may only change while the plug-in is released. It is prepared again even after a
    // refusal, so a running session stays usable and the work buffer fits the layout now in force.
    const bool wasPrepared = prepared;
    if (wasPrepared)
        release();
    const bool ok = p.setBusesLayout (layout);
    if (wasPrepared)
        prepare();
    return ok;
}

int PluginSession::mainChannels() const
{
    return instance->getChannelCountOfBus (true, 0);
}

int PluginSession::sidechainChannels() const
{
    return instance->getBusCount (true) > 1 ? instance->getChannelCountOfBus (true, 1) : 0;
}

void PluginSession::prepare()
{
    instance->setRateAndBufferSizeDetails (rate, block);
    instance->prepareToPlay (rate, block);
    // One buffer carries both input and output, so the larger total counts: stereo main plus
    // stereo sidechain in and stereo out need 4 channels.
    const int channels = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    work.setSize (channels, block);
    prepared = true;
}

// May be called repeatedly; the flag keeps releaseResources() from running without a matching
// prepare().
void PluginSession::release()
{
    if (prepared)
        instance->releaseResources();
    prepared = false;
}

// Replaces the content of main with the plug-in's output. A null sidechain is heard as silence.
void PluginSession::process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain)
{
    const int n = main.getNumSamples();
    const int channels = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    // prepare() has already made room for a normal block, so this allocates only for a longer one
    // or more channels.
    if (work.getNumChannels() < channels || work.getNumSamples() < n)
        work.setSize (channels, n, false, false, true);

    juce::AudioBuffer<float> view (work.getArrayOfWritePointers(), channels, n);
    // Clears old audio from channels that the copies below may not fill.
    view.clear();
    const int mainCh = mainChannels();
    for (int c = 0; c < juce::jmin (mainCh, main.getNumChannels()); ++c)
        view.copyFrom (c, 0, main, c, 0, n);
    const int sideCh = sidechainChannels();
    // Sidechain channels sit right behind the main ones: with a stereo main they become channels 2
    // and 3. Extra source channels are dropped and missing ones stay silent.
    if (sidechain != nullptr)
        for (int c = 0; c < juce::jmin (sideCh, sidechain->getNumChannels()); ++c)
            view.copyFrom (mainCh + c, 0, *sidechain, c, 0, juce::jmin (n, sidechain->getNumSamples()));

    // The plug-in may have left events of its own in here during the last block.
    midi.clear();
    instance->processBlock (view, midi);

    for (int c = 0; c < juce::jmin (mainCh, main.getNumChannels()); ++c)
        main.copyFrom (c, 0, view, c, 0, n);
}

juce::AudioProcessorParameter* PluginSession::findParameter (const juce::String& name) const
{
    // The name must match exactly, including case; if two parameters share it, the first one wins.
    for (auto* p : instance->getParameters())
        if (p->getName (256) == name)
            return p;
    return nullptr;
}

bool PluginSession::setParameterText (const juce::String& name, const juce::String& text)
{
    auto* p = findParameter (name);
    if (p == nullptr)
        return false;
    // The gesture brackets the change the way a user's edit would. False is returned only for an
    // unknown name; how the text is read is left to the parameter.
    p->beginChangeGesture();
    p->setValueNotifyingHost (p->getValueForText (text));
    p->endChangeGesture();
    return true;
}

juce::MemoryBlock PluginSession::saveState()
{
    juce::MemoryBlock block_;
    instance->getStateInformation (block_);
    return block_;
}

void PluginSession::loadState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace zuvhost
