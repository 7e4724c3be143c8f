/*
 * Exercises the host context, the base node and the effect base built on top of them. The context
 * turns sample rate and tempo into beat lengths; a node takes a pointer to it, at construction or
 * in prepare, and reads the channel count or rate from there. Parameters come from a static table
 * of rows, and changes to them are reported to a listener that the node owns. Most values are
 * compared exactly, so a change in the order of the float arithmetic can break a test.
 */
#include "catalogue/framework/DspNode.h"
#include "catalogue/framework/FloatParameterTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace Halden::T4M;

const qdParameterTypeFloat nodeHertz ("%.0f", "Hz", 200.0f, 800.0f);

// The third column is the group and the fourth the default. "EnvRate" stands in rows 1 and 7 so
// that the start of a search decides which one is found, row 3 has a null name that a search must
// get past, and rows 6 and 7 lie beyond the default reported count of six.
constexpr T4ParameterInfo rows[] {
    { 0, "InHP", 0, 0.5f, "Input HP", &nodeHertz, nullptr, 0, nullptr },
    { 1, "EnvRate", 1, 0.25f, "Env Speed", nullptr, "Envelope speed", 0, nullptr },
    { 2, "Name", textGroup, 0.0f, nullptr, nullptr, nullptr, 0, nullptr },
    { 3, nullptr, 0, 0.75f, "Unnamed", nullptr, nullptr, 0, nullptr },
    { 4, "Go", buttonGroup, 0.0f, "Go", nullptr, nullptr, 2, nullptr },
    { 5, "Mix", 0, 1.0f, "Mix", nullptr, nullptr, 0, nullptr },
    { 6, "Wide", 0, 0.0f, "Wide", nullptr, nullptr, 0, nullptr },
    { 7, "EnvRate", 0, 0.1f, "Second", nullptr, nullptr, 3, nullptr },
};

class TableNode : public qdDSP
{
public:
    // The reported count is what getNumParameters (false) returns. The full 8 is returned for
    // true, and rows past the reported count can still be read, set and found by name.
    TableNode (T4HostContext* context, int reported = 6) : qdDSP (0, context) { setParameterTable (rows, reported, 8); }
};

// The node deletes its listener, so the event log and the destroyed flag are references to locals
// of the test, which can still be read afterwards. Those locals must outlive the node.
struct RecordingListener : T4ParameterListener
{
    struct Event
    {
        int kind;
        int index;
        float value;
    };

    explicit RecordingListener (std::vector<Event>& events, bool& destroyed) : events (events), destroyed (destroyed) {}
    ~RecordingListener() override { destroyed = true; }

    void parameterEvent (qdDSP*, int kind, int index, float value, int, int) override
    {
        events.push_back ({ kind, index, value });
    }
    void nodeNotify() override { ++notifications; }

    std::vector<Event>& events;
    bool& destroyed;
    // Lives in the listener itself, so it has to be read before the node is released.
    int notifications = 0;
};

TEST (HostContext, StartsAtTheDefaultFormatAndTempo)
{
    const T4HostContext context;
    EXPECT_EQ (context.sampleRate, 44100.0f);
    EXPECT_EQ (context.inverseRate, 1.0f / 44100.0f);
    EXPECT_EQ (context.maxBlock, 4096);
    EXPECT_EQ (context.numInputs, 2);
    EXPECT_EQ (context.numOutputs, 2);
    EXPECT_EQ (context.tempo, 120.0);
    // 44100 samples a second * 60 seconds / 120 beats a minute = 22050 samples a beat.
    EXPECT_DOUBLE_EQ (context.samplesPerBeat, 22050.0);
    EXPECT_EQ (context.reserved3, 4.0);
}

TEST (HostContext, RateAndTempoUpdates)
{
    T4HostContext context;

    const float rate48k = 48000.0f;
    EXPECT_FALSE (context.setSampleRate (&rate48k)); // only a tempo change reports true
    // The beat lengths follow a new rate without another setTempo: 48000 * 60 / 120 = 24000.
    EXPECT_DOUBLE_EQ (context.beatsPerSample, 1.0 / 24000.0);
    EXPECT_DOUBLE_EQ (context.samplesPerBeat, 24000.0);

    EXPECT_FALSE (context.setTempo (120.0));
    EXPECT_TRUE (context.setTempo (90.0));
    // 48000 * 60 / 90 = 32000.
    EXPECT_DOUBLE_EQ (context.samplesPerBeat, 32000.0);

    // NaN compares unequal to everything, itself included, so setting it twice reports a change
    // both times, and so does going back to 120.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE (context.setTempo (nan));
    EXPECT_TRUE (context.setTempo (nan));
    EXPECT_TRUE (context.setTempo (120.0));

    // A rate of zero would make the inverse rate and the beats per sample infinite. Both are
    // expected to be 0 instead, so that no infinity reaches later arithmetic.
    const float zero = 0.0f;
    context.setSampleRate (&zero);
    EXPECT_EQ (context.inverseRate, 0.0f);
    EXPECT_EQ (context.beatsPerSample, 0.0);
    EXPECT_EQ (context.samplesPerBeat, 0.0);

    // A null rate is ignored, which leaves the zero set above in place.
    EXPECT_FALSE (context.setSampleRate (nullptr));
    EXPECT_EQ (context.sampleRate, 0.0f);
}

// The search runs from the start row to the end of the table and then over the rows before the
// start. "Missing" shows that it ends after one round with -1, having passed the null name in row
// 3.
TEST (DspNode, FindParameterSearchesFromTheStartIndexAndWraps)
{
    T4HostContext context;
    TableNode node (&context);

    struct Case
    {
        const char* name;
        int start;
        int expected;
    };
    const Case cases[] {
        { "EnvRate", 5, 7 }, // rows 5-7 first
        { "EnvRate", 0, 1 },   { "InHP", 5, 0 }, // wraps to 0..4
        { "EnvRate", 8, 1 }, // a start past the table searches from 0
        { "EnvRate", 100, 1 }, { "EnvRate", -3, 1 }, { "envrate", 0, -1 }, // case-sensitive
        { "Missing", 0, -1 },  { nullptr, 0, -1 },
    };

    for (const auto& c : cases)
    {
        // Building a std::string from a null pointer is undefined, so the null case gets a
        // printable name here.
        SCOPED_TRACE (std::string (c.name != nullptr ? c.name : "(null)") + " from " + std::to_string (c.start));
        EXPECT_EQ (node.findParameter (c.name, c.start), c.expected);
    }
}

TEST (DspNode, ParameterValuesDefaultsAndRows)
{
    T4HostContext context;
    TableNode node (&context);

    EXPECT_EQ (node.getNumParameters (true), 8);
    EXPECT_EQ (node.getNumParameters (false), 6);
    EXPECT_EQ (TableNode (&context, 8).getNumParameters (false), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (node.getParameter (i), rows[i].defaultValue);

    node.setParameter (3, 0.125f);
    EXPECT_EQ (node.getParameter (3), 0.125f);
    node.resetParameters();
    EXPECT_EQ (node.getParameter (3), 0.75f);

    EXPECT_EQ (node.getParameterGroup (1), 1);
    EXPECT_EQ (node.getParameterGroup (2), textGroup);
    EXPECT_EQ (node.getParameterGroup (4), buttonGroup);
    // Compared by address: the row refers to the shared type object.
    EXPECT_EQ (node.getParameterInfo (0)->type, &nodeHertz);

    // Indices outside the table are ignored and read as neutral values.
    node.setParameter (8, 0.5f);
    node.setParameter (-1, 0.5f);
    EXPECT_EQ (node.getParameter (8), 0.0f);
    EXPECT_EQ (node.getParameter (-1), 0.0f);
    EXPECT_EQ (node.getParameterInfo (8), nullptr);
    EXPECT_EQ (node.getParameterGroup (-1), 0);

    // A node that was never given a table answers with the same neutral values as an index outside
    // a table.
    qdDSP bare (7, &context);
    EXPECT_EQ (bare.getTag(), 7u);
    EXPECT_EQ (bare.getParameterInfo (0), nullptr);
    EXPECT_EQ (bare.getParameterGroup (0), 0);
    EXPECT_EQ (bare.findParameter ("InHP", 0), -1);
    EXPECT_EQ (bare.getNumParameters (true), 0);
}

TEST (DspNode, ListenerHearsParametersNotificationsAndRelease)
{
    T4HostContext context;
    std::vector<RecordingListener::Event> events;
    bool destroyed = false;

    // Allocated with new because release() deletes the node. A local object or a smart pointer
    // would destroy it a second time.
    auto* node = new TableNode (&context);
    auto listener = std::make_unique<RecordingListener> (events, destroyed);
    // Ownership moves to the node on the next line, so this raw pointer is the test's way to the
    // counter and is valid only until release().
    auto* observer = listener.get();
    node->setListener (std::move (listener));

    node->setParameter (5, 0.5f);
    node->notifyListener();
    EXPECT_EQ (observer->notifications, 1);

    node->release(); // deletes the node and its listener

    // Two events, not three: notifyListener() arrives through nodeNotify() and not as a parameter
    // event. The release event has to be sent while the listener still exists.
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].kind, T4ParameterListener::parameterSet);
    EXPECT_EQ (events[0].index, 5);
    EXPECT_EQ (events[0].value, 0.5f);
    EXPECT_EQ (events[1].kind, T4ParameterListener::nodeReleased);
    // A release concerns no single parameter, hence the index -1.
    EXPECT_EQ (events[1].index, -1);
    EXPECT_TRUE (destroyed);
}

// The flags word between caller and node: the base clears the output on request and leaves it otherwise.
TEST (DspNode, ProcessFlagProtocol)
{
    struct Case
    {
        int flagsIn;
        int channels;
        bool cleared;
        // The clear request is used up, while the silence bits come back as they went in. Clearing
        // does not set outputSilent by itself.
        int flagsOut;
    };
    const Case cases[] {
        { clearOutput, 2, true, 0 },
        { clearOutput | inputSilent, 2, true, inputSilent },
        { inputSilent, 2, false, inputSilent },
        { outputSilent, 2, false, outputSilent },
        { 0, 2, false, 0 },
        { clearOutput, 8, true, 0 }, // at most six channels are cleared
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("flags " + std::to_string (c.flagsIn) + ", channels " + std::to_string (c.channels));
        T4HostContext context;
        context.numOutputs = c.channels;
        qdDSP node (0, &context);

        std::array<std::vector<float>, 8> buffers;
        std::array<float*, 8> out {};
        for (size_t i = 0; i < buffers.size(); ++i)
        {
            // Filled with ones so that a cleared sample differs from an untouched one.
            buffers[i].assign (32, 1.0f);
            out[i] = buffers[i].data();
        }

        int flags = c.flagsIn;
        // Sixteen samples starting at offset 8 cover samples 8 to 23 of 32, which leaves eight on
        // either side to show a write outside the block. Input and output are the same buffers.
        node.process (out.data(), out.data(), 16, &flags, 8);
        EXPECT_EQ (flags, c.flagsOut);

        for (int ch = 0; ch < 8; ++ch)
        {
            // With eight channels, 0 to 5 are cleared and 6 and 7 keep their ones; with two
            // channels, 2 to 7 keep theirs.
            const bool expectCleared = c.cleared && ch < std::min (c.channels, 6);
            for (int i = 0; i < 32; ++i)
            {
                const bool inRange = i >= 8 && i < 24;
                EXPECT_EQ (buffers[(size_t) ch][(size_t) i], expectCleared && inRange ? 0.0f : 1.0f)
                    << "channel " << ch << " sample " << i;
            }
        }
    }

    // Without a context or flags nothing is written and nothing crashes.
    qdDSP orphan (0, nullptr);
    // The request is used up even though there is no context to tell how many channels to clear.
    int flags = clearOutput;
    orphan.process (nullptr, nullptr, 16, &flags, 0);
    EXPECT_EQ (flags, 0);
    orphan.process (nullptr, nullptr, 16, nullptr, 0);
}

TEST (DspNode, PrepareKeepsTheContextWhenGivenNone)
{
    // Declared before the node so that both contexts outlive the pointer it keeps.
    T4HostContext first, second;
    qdDSP node (0, &first);
    EXPECT_TRUE (node.prepare (nullptr));
    EXPECT_EQ (node.getContext(), &first);
    EXPECT_TRUE (node.prepare (&second));
    EXPECT_EQ (node.getContext(), &second);
}

TEST (T4Effect, RateDerivedValues)
{
    struct Case
    {
        float rate;
        int maxBlock;
        float smoothing;
        int tailLength;
    };
    // The smoothing is the smaller of 32 / rate and 1 / block. At 44100 Hz the first is about
    // 0.00073, which beats 1 / 64 = 0.0156 but not 1 / 4096 = 0.00024. With a rate of zero only
    // the block term is left. The tail is a fifth of a second: 0.2 * 96000 = 19200 samples.
    const Case cases[] {
        { 96000.0f, 4096, 1.0f / 4096.0f, 19200 }, { 44100.0f, 4096, 1.0f / 4096.0f, 8820 },
        { 44100.0f, 64, 32.0f / 44100.0f, 8820 },  { 0.0f, 64, 1.0f / 64.0f, 0 },
        { 48000.0f, 0, 32.0f / 48000.0f, 9600 }, // an empty block size counts as 1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.rate) + " Hz, block " + std::to_string (c.maxBlock));
        T4HostContext context;
        context.sampleRate = c.rate;
        context.maxBlock = c.maxBlock;

        // The context can arrive through the constructor or later through prepare, and both ways
        // must end in the same derived values.
        T4Effect constructed (0, &context);
        T4Effect prepared (0, nullptr);
        EXPECT_TRUE (prepared.prepare (&context));

        for (const T4Effect* effect : { &constructed, &prepared })
        {
            EXPECT_EQ (effect->getSmoothing(), c.smoothing);
            EXPECT_EQ (effect->getTailLength(), c.tailLength);
            EXPECT_EQ (effect->getTailCounter(), 0);
            EXPECT_EQ (effect->getSampleRate(), c.rate);
            EXPECT_EQ (effect->getInverseRate(), c.rate == 0.0f ? 0.0f : 1.0f / c.rate);
            EXPECT_EQ (effect->getContext(), &context);
        }
    }

    // Deleting through the mix-in base deletes the whole effect.
    T4Surround* surround = new T4Effect (0, nullptr);
    // Well defined only while the base has a virtual destructor.
    delete surround;
}
} // namespace
