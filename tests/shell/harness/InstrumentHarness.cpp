/*
 * Builds a complete processor on generated content and drives it from a single thread, so that a
 * test can tick, play and render without a host. The constructor picks a home folder, wraps it in
 * content locations, creates the processor on them and prepares it; settle then ticks until the
 * instrument is ready, and render feeds it block by block. The archive is written on first use and
 * shared by the harnesses of the process, while each harness owns its locations and its processor.
 * A test that needs the loaded sound calls settle before render, because neither the constructor
 * nor render ticks.
 */
#include "tests/shell/harness/InstrumentHarness.h"

#include "content/generator/DefaultContent.h"
#include "engine/MorrowContent.h"
#include "engine/core/Morrow.h"

#include <cmath>
#include <cstdio>

namespace vantor::harness
{
namespace
{
// A home folder with Synths/Vantor/Vantor.big, made once per process and removed at exit. Its name is unique:
// test processes run side by side, and one that took another's folder would lose its content when that one exits.
class GeneratedHome
{
public:
    GeneratedHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("vantor-instrument-home-" + juce::Uuid().toString(), "", false))
    {
        const auto archive = folder.getChildFile ("Synths/Vantor/Vantor.big");
        // Creates the missing parents too, the unique folder itself among them; the archive cannot
        // be written before they exist.
        archive.getParentDirectory().createDirectory();
        const auto bytes = buildDefaultContent();
        archive.replaceWithData (bytes.data(), bytes.size());
        // A real folder that gets no archive, for harnesses without content. It lies below the
        // unique folder, so the destructor's recursive delete takes it as well.
        empty = folder.getChildFile ("empty");
        empty.createDirectory();
    }

    ~GeneratedHome() { folder.deleteRecursively(); }

    juce::File folder, empty;
};

GeneratedHome& generatedHome()
{
    // Built by the first call and destroyed at process exit, so the archive is generated once
    // however many harnesses are made.
    static GeneratedHome home;
    return home;
}

StandardFolders foldersWithHome (const juce::File& home)
{
    // The other two folders point at a path that is not created here, which keeps content
    // installed on the machine out of the tests. The lambdas hold copies of the paths, so they
    // stay valid after this returns.
    const auto nowhere = home.getChildFile ("none");
    return { [home] { return home; }, [nowhere] { return nowhere; }, [nowhere] { return nowhere; } };
}
} // namespace

juce::File InstrumentHarness::homeFolder()
{
    return generatedHome().folder;
}

InstrumentHarness::InstrumentHarness() : InstrumentHarness (Settings {}) {}

// The JUCE initialiser and the locations are declared before the processor in the class, so they
// exist before it and outlive it. Keep that order: the services carry a plain pointer to the
// locations.
InstrumentHarness::InstrumentHarness (Settings s) : setup (std::move (s))
{
    const auto home = setup.withContent ? generatedHome().folder : generatedHome().empty;
    locations = std::make_unique<ContentLocations> (foldersWithHome (home));

    auto tasks = ConstructorTaskList::create();
    const MorrowDSP::Services services { locations.get(), &PresetFolderSource::none(), nullptr };

    if (setup.factory)
        instance = setup.factory (services, *tasks);
    else
        instance = std::make_unique<VantorProcessor> (
            true, makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor"), services, *tasks);
    tasks.reset();

    // Chosen before prepare, so that the first prepareToPlay already runs in the wanted loading
    // mode.
    instance->setUseBackgroundTimer (setup.backgroundLoading);
    prepare (setup.sampleRate, setup.blockSize);
}

InstrumentHarness::~InstrumentHarness()
{
    // Resources are released before destruction, as a host does, and the processor goes while the
    // locations and JUCE are still alive.
    if (instance != nullptr)
        instance->releaseResources();
    instance.reset();
}

void InstrumentHarness::prepare (double sampleRate, int blockSize)
{
    // Kept because render cuts its blocks by the stored size, which must match what the processor
    // was prepared for.
    setup.sampleRate = sampleRate;
    setup.blockSize = blockSize;
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
}

void InstrumentHarness::tick (int count)
{
    for (int i = 0; i < count; ++i)
        instance->onTimer();
}

bool InstrumentHarness::isSettled()
{
    // An idle loader alone proves nothing: before the patch has asked for its samples nothing is
    // loading either. The section part must therefore be set as well.
    auto& instrument = instance->getInstrument();
    return instrument.getSectionPart (5) >= 0 && ! instance->isLoadingBusy()
           && instance->getContent().loadingCount() == 0;
}

bool InstrumentHarness::settle (int maxTicks)
{
    // At least the model countdown and one loading pass after the model's patch asked for its samples.
    tick (3);
    // Checks before it ticks, so a ready instrument costs no more than the first three ticks. With
    // background loading the default 2000 rounds sleep about 10 seconds in all before giving up.
    for (int i = 0; i < maxTicks; ++i)
    {
        if (isSettled())
            return true;
        if (setup.backgroundLoading)
            juce::Thread::sleep (5);
        tick();
    }
    // The loop's last tick has not been checked yet.
    if (isSettled())
        return true;
    // Why it did not settle, for the failing test's log.
    std::fprintf (
        stderr, "InstrumentHarness: not settled after %d ticks (section part %d, loader busy %d, entries loading %d)\n",
        maxTicks, instance->getInstrument().getSectionPart (5), (int) instance->isLoadingBusy(),
        instance->getContent().loadingCount());
    return false;
}

void InstrumentHarness::setParameter (int index, float value)
{
    const auto& parameters = instance->getParameters();
    // An index out of range is ignored without a sign. The value is JUCE's normalised 0 to 1, not
    // the parameter's own unit.
    if (index >= 0 && index < parameters.size())
        parameters[index]->setValue (value);
}

void InstrumentHarness::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    instance->processBlock (buffer, midi);
    // This thread is the message thread again for the ticks that follow.
    instance->getEngine().audioThreadMark().forget();
}

juce::AudioBuffer<float> InstrumentHarness::render (int numSamples, const std::vector<TimedMidi>& events)
{
    juce::AudioBuffer<float> out (2, juce::jmax (0, numSamples));
    out.clear();
    juce::AudioBuffer<float> block (2, setup.blockSize);
    juce::MidiBuffer midi;

    // The block size must be positive, as it is the loop's step. With 1200 samples and blocks of
    // 512 the blocks start at 0, 512 and 1024, and the last holds 176 samples.
    for (int start = 0; start < numSamples; start += setup.blockSize)
    {
        const int n = juce::jmin (setup.blockSize, numSamples - start);
        // The last argument keeps the memory already allocated when the final block is shorter.
        block.setSize (2, n, false, false, true);
        block.clear();
        midi.clear();
        // The whole list is searched for each block, so events need no order. One at sample 600
        // lands at offset 88 of the second 512-sample block; one outside the render is dropped.
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, e.sample - start);

        processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}

double rmsOf (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    // A negative length means up to the end of the buffer. The mean runs over all channels
    // together: a constant 1.0 on one of two channels, the other silent, gives about 0.707.
    if (length < 0)
        length = buffer.getNumSamples() - start;
    if (length <= 0)
        return 0.0;
    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
    return std::sqrt (sum / ((double) length * buffer.getNumChannels()));
}

float peakOf (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    if (length < 0)
        length = buffer.getNumSamples() - start;
    // Stays 0 when the range is empty. The range must lie within the buffer.
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
    return peak;
}
} // namespace vantor::harness
