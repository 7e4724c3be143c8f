// What a host sends while the instrument plays: any MIDI bytes at any offset (past a block's end too), any
// parameter values, program choices, blocks of any size up to four times the prepared one, message-thread ticks
// and a prepare at another rate between blocks. Every block stays finite and below +30 dBFS (a fault that feeds
// back blasts far above that), nothing reads or writes outside its memory, every voice is in its release once every
// key and the pedal are lifted, and afterwards the instance, prepared and given its first state again and the
// controllers reset, as a host restarting its audio does, plays a probe note at the level it first did (unless the
// input sent a controller that sets a setting, below).
//
// The input is read as a list of steps, each a step byte and its arguments; a step whose arguments ran out is
// dropped. Every input starts from the same instance state: prepared at 48 kHz with 512-frame blocks, the state
// the instance had when it was made, its voices and effects quiet.

#include "fuzz/FuzzEntry.h"
#include "engine/core/MorrowProbe.h"
#include "tests/shell/harness/InstrumentHarness.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
constexpr double firstRate = 48000.0;
constexpr int preparedFrames = 512;
// Each input renders at most this many frames, so that one input takes milliseconds.
constexpr int framesPerInput = 48000;
constexpr float loudestSample = 31.6f; // +30 dBFS

constexpr std::array<int, 8> blockSizes { 1, 17, 32, 100, 128, 333, 512, 2048 };
constexpr std::array<double, 4> sampleRates { 44100.0, 48000.0, 96000.0, 22050.0 };

enum Step : std::uint8_t
{
    midiBytes,
    noteOn,
    controller,
    parameter,
    program,
    block,
    tick,
    prepare,
    stepCount
};

class Steps
{
public:
    Steps (const std::uint8_t* d, std::size_t n) : data (d), size (n) {}

    bool has (std::size_t count) const noexcept { return size - at >= count; }
    std::uint8_t byte() noexcept { return data[at++]; }

private:
    const std::uint8_t* data;
    std::size_t size, at = 0;
};

std::unique_ptr<vantor::harness::InstrumentHarness>& instance()
{
    static auto harness = std::make_unique<vantor::harness::InstrumentHarness>();
    return harness;
}

vantor::harness::InstrumentHarness& instrument()
{
    return *instance();
}

// A new instance, for the input after one that left a setting of its own.
void makeAnother()
{
    auto& harness = instance();
    harness.reset();
    harness = std::make_unique<vantor::harness::InstrumentHarness>();
}

const juce::MemoryBlock& firstState()
{
    static const juce::MemoryBlock state = []
    {
        auto& h = instrument();
        h.settle();
        juce::MemoryBlock bytes;
        h.processor().getStateInformation (bytes);
        return bytes;
    }();
    return state;
}

void startAgain()
{
    auto& h = instrument();
    const auto& state = firstState();
    h.prepare (firstRate, preparedFrames);
    h.processor().setStateInformation (state.getData(), (int) state.getSize());
    h.settle();
    // The controllers a player left (the wheel, expression, the bend) are the player's, not the state's: a host
    // resets them with the channel mode messages.
    std::vector<vantor::harness::TimedMidi> reset;
    for (int channel = 1; channel <= 16; ++channel)
    {
        reset.push_back ({ 0, juce::MidiMessage::allSoundOff (channel) });
        reset.push_back ({ 0, juce::MidiMessage::controllerEvent (channel, 121, 0) });
    }
    h.render (preparedFrames, reset);
}

// Whether a voice of either engine (the sounding one, and one ringing out after a model switch) is still held by a
// key or the pedal. (A voice's key state names its key while held, so one held by key 0 reads as released.)
bool anyVoiceHeld()
{
    auto& p = instrument().processor();
    for (int slot = 0; slot < MorrowDSP::kEngineSlots; ++slot)
    {
        const MorrowProbe probe (p.getEngine (slot));
        for (int v = 0; v < probe.activeVoiceCount(); ++v)
            if (probe.activeVoiceKeyState (v) != 0)
                return true;
    }
    return false;
}

// Every key and the pedal lifted on every channel: true when every voice is in its release then. (A release may
// last half a minute and more, as "Sustain Length" sets it.)
bool everyVoiceIsReleasedOnceAllIsLifted()
{
    auto& h = instrument();
    std::vector<vantor::harness::TimedMidi> lift;
    for (int channel = 1; channel <= 16; ++channel)
    {
        lift.push_back ({ 0, juce::MidiMessage::controllerEvent (channel, 64, 0) });
        for (int key = 0; key < 128; ++key)
            lift.push_back ({ 0, juce::MidiMessage::noteOff (channel, key) });
    }
    h.render (h.settings().blockSize, lift);
    h.render ((int) (0.1 * h.settings().sampleRate));
    return ! anyVoiceHeld();
}

// A note of 0.3 s from a prepared instance, its level in dB.
double probeLevel()
{
    using vantor::harness::TimedMidi;
    auto& h = instrument();
    const auto out = h.render (14400, { TimedMidi { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                        TimedMidi { 12000, juce::MidiMessage::noteOff (1, 60) } });
    return juce::Decibels::gainToDecibels (vantor::harness::rmsOf (out), -200.0);
}

double firstProbeLevel()
{
    static const double level = []
    {
        startAgain();
        return probeLevel();
    }();
    return level;
}

void checkBlock (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = buffer.getSample (ch, i);
            if (! std::isfinite (x))
                fuzzFailure ("a block played a sample that is not a number");
            if (std::abs (x) > loudestSample)
                fuzzFailure ("a block played louder than +30 dBFS");
        }
}

// A seed: steps written as bytes.
struct SeedWriter
{
    FuzzInput bytes;

    SeedWriter& note (int key, int velocity, int offset)
    {
        bytes.insert (bytes.end(), { Step::noteOn, (std::uint8_t) key, (std::uint8_t) velocity, (std::uint8_t) offset });
        return *this;
    }
    SeedWriter& midi (std::initializer_list<std::uint8_t> message, int offset)
    {
        bytes.insert (bytes.end(), { Step::midiBytes, (std::uint8_t) message.size(), (std::uint8_t) offset });
        bytes.insert (bytes.end(), message);
        return *this;
    }
    SeedWriter& cc (int number, int value, int offset)
    {
        bytes.insert (bytes.end(),
                      { Step::controller, (std::uint8_t) number, (std::uint8_t) value, (std::uint8_t) offset });
        return *this;
    }
    SeedWriter& set (int index, int value16)
    {
        bytes.insert (bytes.end(), { Step::parameter, (std::uint8_t) index, (std::uint8_t) (value16 >> 8),
                                     (std::uint8_t) (value16 & 0xff) });
        return *this;
    }
    SeedWriter& choose (int index)
    {
        bytes.insert (bytes.end(), { Step::program, (std::uint8_t) index });
        return *this;
    }
    SeedWriter& play (int sizeChoice, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            bytes.insert (bytes.end(), { Step::block, (std::uint8_t) sizeChoice });
        return *this;
    }
    SeedWriter& ticks (int count)
    {
        bytes.insert (bytes.end(), { Step::tick, (std::uint8_t) count });
        return *this;
    }
    SeedWriter& prepareAt (int rateChoice, int sizeChoice)
    {
        bytes.insert (bytes.end(), { Step::prepare, (std::uint8_t) rateChoice, (std::uint8_t) sizeChoice });
        return *this;
    }
};
} // namespace

std::vector<FuzzInput> fuzzSeeds()
{
    std::vector<FuzzInput> seeds { FuzzInput() };
    // A chord, held and released.
    seeds.push_back (SeedWriter {}
                         .note (48, 100, 0)
                         .note (55, 100, 10)
                         .note (64, 127, 200)
                         .play (6, 8)
                         .note (48, 0, 0)
                         .note (55, 0, 0)
                         .note (64, 0, 5)
                         .play (6, 8)
                         .bytes);
    // A string player's hands: the wheel, expression and the bend in every small block.
    {
        SeedWriter s;
        s.note (60, 90, 0);
        for (int i = 0; i < 24; ++i)
            s.cc (1, i * 5, 3).cc (11, 127 - i * 5, 40).midi ({ 0xE0, 0, (std::uint8_t) (i * 5) }, 90).play (4);
        seeds.push_back (s.bytes);
    }
    // Every parameter to its far end while a note plays, in blocks of every size.
    {
        SeedWriter s;
        s.note (57, 110, 0);
        for (int p = 0; p < 71; ++p)
            s.set (p, p % 2 == 0 ? 0xffff : 0).play (p % (int) blockSizes.size());
        seeds.push_back (s.bytes);
    }
    // Programs chosen under a chord, with ticks between them, and a prepare at another rate.
    {
        SeedWriter s;
        s.note (43, 100, 0).note (62, 100, 0).play (5, 4);
        for (int p = 0; p < 24; ++p)
            s.choose (p).ticks (2).play (6, 2);
        s.prepareAt (0, 4).note (67, 120, 1).play (4, 16);
        seeds.push_back (s.bytes);
    }
    // Channel mode messages, a program change as MIDI, system exclusive and stray bytes.
    seeds.push_back (SeedWriter {}
                         .note (60, 100, 0)
                         .midi ({ 0xC0, 5 }, 20)
                         .midi ({ 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 }, 30)
                         .midi ({ 0xB0, 120, 0 }, 60)
                         .midi ({ 0xB0, 121, 0 }, 61)
                         .midi ({ 0x90 }, 70)
                         .midi ({ 0x45, 0x33, 0x22 }, 80)
                         .play (6, 4)
                         .bytes);
    return seeds;
}

namespace
{
// Controllers that write the instrument's own settings by design (the controller map's volume, mute, sends,
// arpeggiator and assignables, the program types' added entries): what they set stays through a restart, as a
// mixer's fader does, so an input that sends one is not held to the probe's level (and the next input is played by
// a new instance).
bool setsASetting (int controller) noexcept
{
    return controller == 5 || controller == 7 || controller == 9 || (controller >= 12 && controller <= 30)
           || controller == 69 || controller == 70 || controller == 77 || controller == 78 || controller == 80
           || controller == 81 || (controller >= 91 && controller <= 94);
}

bool sendsASetting (const std::uint8_t* bytes, int length) noexcept
{
    return length >= 2 && (bytes[0] & 0xf0) == 0xb0 && setsASetting (bytes[1] & 0x7f);
}

// The input's steps, from the first state. True when they sent a controller that sets a setting.
bool playSteps (const std::uint8_t* data, std::size_t size)
{
    bool sentASetting = false;
    startAgain();
    auto& h = instrument();
    auto& p = h.processor();
    const int parameterCount = p.getParameters().size();
    int preparedSize = preparedFrames;

    juce::AudioBuffer<float> buffer (2, 4 * preparedFrames);
    juce::MidiBuffer midi;
    int framesLeft = framesPerInput;

    Steps steps (data, size);
    while (steps.has (1) && framesLeft > 0)
    {
        const auto step = (Step) (steps.byte() % Step::stepCount);
        switch (step)
        {
            case Step::midiBytes:
            {
                if (! steps.has (2))
                    return sentASetting;
                const int length = 1 + steps.byte() % 8;
                const int offset = steps.byte();
                if (! steps.has ((std::size_t) length))
                    return sentASetting;
                std::uint8_t bytes[8];
                for (int i = 0; i < length; ++i)
                    bytes[i] = steps.byte();
                midi.addEvent (bytes, length, offset);
                sentASetting = sentASetting || sendsASetting (bytes, length);
                break;
            }
            case Step::noteOn:
            case Step::controller:
            {
                if (! steps.has (3))
                    return sentASetting;
                const std::uint8_t status = step == Step::noteOn ? 0x90 : 0xB0;
                const std::uint8_t bytes[3] = { status, (std::uint8_t) (steps.byte() & 0x7f),
                                                (std::uint8_t) (steps.byte() & 0x7f) };
                midi.addEvent (bytes, 3, steps.byte());
                sentASetting = sentASetting || sendsASetting (bytes, 3);
                break;
            }
            case Step::parameter:
            {
                if (! steps.has (3))
                    return sentASetting;
                const int index = steps.byte() % parameterCount;
                const int high = steps.byte();
                const float value = (float) (high * 256 + steps.byte()) / 65535.0f;
                h.setParameter (index, value);
                break;
            }
            case Step::program:
                if (! steps.has (1))
                    return sentASetting;
                p.setCurrentProgram (steps.byte() % juce::jmax (1, p.getNumPrograms()));
                break;
            case Step::block:
            {
                if (! steps.has (1))
                    return sentASetting;
                // The largest size stands for a careless host's block, four times the prepared one.
                const int chosen = blockSizes[steps.byte() % blockSizes.size()];
                const int frames = juce::jmin (chosen == 2048 ? 4 * preparedSize : chosen, framesLeft);
                buffer.setSize (2, frames, false, false, true);
                buffer.clear();
                h.processBlock (buffer, midi);
                midi.clear();
                checkBlock (buffer);
                framesLeft -= frames;
                break;
            }
            case Step::tick:
                if (! steps.has (1))
                    return sentASetting;
                h.tick (1 + steps.byte() % 4);
                break;
            case Step::prepare:
            {
                if (! steps.has (2))
                    return sentASetting;
                const double rate = sampleRates[steps.byte() % sampleRates.size()];
                preparedSize = juce::jmin (preparedFrames, blockSizes[steps.byte() % blockSizes.size()]);
                h.prepare (rate, preparedSize);
                break;
            }
            case Step::stepCount: break;
        }
    }
    return sentASetting;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const double expectedProbe = firstProbeLevel();
    const bool sentASetting = playSteps (data, size);
    if (! everyVoiceIsReleasedOnceAllIsLifted())
        fuzzFailure ("a voice is still held after every key and the pedal were lifted");

    if (sentASetting)
    {
        // What such a controller set stays with the instance: the next input starts from a new one.
        makeAnother();
        return 0;
    }
    startAgain();
    if (const double level = probeLevel(); std::abs (level - expectedProbe) > 1.0)
    {
        static char what[128];
        std::snprintf (what, sizeof (what), "the probe note after a restart played at %.1f dB, at first %.1f dB", level,
                       expectedProbe);
        fuzzFailure (what);
    }
    return 0;
}
