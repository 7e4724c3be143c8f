// The instrument as a musician hears it, through each built binary with the content the build lays into
// the bundle: a held chord, each section's volume and octave, the model switch, pitch across the range,
// clean note starts and ends, silence after the release, and a restored state.

#include "tests/host/HostedPluginFixture.h"
#include "tests/support/AudioMeasures.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include "dsp/common/Fft.h"
#include "tools/vantor-host/OfflineRenderer.h"
#include "tools/vantor-host/ProcessThreads.h"

#include <link.h>

#include <cmath>
#include <complex>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kClickLimit = 0.001; // -60 dBFS
constexpr double kSilence = 1.0e-4; // -80 dBFS

struct Event
{
    double seconds;
    juce::MidiMessage message;
};

struct Section
{
    const char* name;
    const char* octaveRow;
    const char* volumeRow;
    int note; // a key the section plays in the split keyboard
};

// Viola, Violin, Trumpet and Horn play the upper keys, Contra Bass and Cello the lower ones.
const Section sections[] = {
    { "Viola", "Viola Octave", "Viola Vol", 69 },
    { "Violin", "Violin Octave", "Violin Vol", 72 },
    { "Trumpet", "Trumpet Octave", "Trumpet Vol", 67 },
    { "Horn", "Horn Octave", "Horn Vol", 65 },
    { "Contra Bass", "Contra Bass Octave", "Contra Bass Vol", 41 },
    { "Cello", "Cello Octave", "Cello Vol", 48 },
};

juce::MidiMessage on (int note, int velocity = 100)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity);
}
juce::MidiMessage off (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

// Semitones of an octave text ("-1", "+/-0", "+2").
int semitonesOfOctaveText (const juce::String& text)
{
    return text == "+/-0" ? 0 : 12 * text.getIntValue();
}

// Decibels of a volume text ("+12.0 dB").
double decibelsOfText (const juce::String& text)
{
    return text.upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
}

// The share of the energy around the strongest harmonic of f0 that lies within two bins of its peak:
// close to 1 for one steady tone, lower when detuned copies broaden the spectrum.
double spectralConcentration (const float* x, int count, double f0)
{
    constexpr int n = 32768;
    if (count < n)
        return 0.0;
    std::vector<std::complex<double>> data (n);
    for (int i = 0; i < n; ++i)
        data[(size_t) i] = { x[count - n + i] * (0.5 - 0.5 * std::cos (6.283185307179586 * i / n)), 0.0 };
    fftInPlace (data, -1);

    int peak = 0;
    double strongest = 0.0;
    for (int k = 1; k <= 6; ++k)
    {
        const int centre = (int) std::lround (k * f0 * n / kRate);
        for (int b = centre - 3; b <= centre + 3; ++b)
            if (std::abs (data[(size_t) b]) > strongest)
            {
                strongest = std::abs (data[(size_t) b]);
                peak = b;
            }
    }
    double near = 0.0, wide = 0.0;
    for (int b = peak - 40; b <= peak + 40; ++b)
    {
        wide += std::norm (data[(size_t) b]);
        if (std::abs (b - peak) <= 2)
            near += std::norm (data[(size_t) b]);
    }
    return wide > 0.0 ? near / wide : 0.0;
}

// The name the plug-in gives the message thread its client starts for a host without a run loop (as here).
constexpr const char* kMessageThreadName = "JUCE messages";

// Whether the system has the thread ready to run (woken, not yet run or running), from /proc/self/task.
bool isRunnable (const host::ProcessThread& thread)
{
    const auto stat = juce::File ("/proc/self/task/" + juce::String (thread.id) + "/stat").loadFileAsString();
    // "id (name) state ...": the name may hold blanks, the state follows its closing bracket.
    return stat.fromLastOccurrenceOf (") ", false, false).startsWith ("R");
}

// Waits until the instance's message threads have neither run nor been woken for three of their 20 Hz ticks (a
// tick a change asked for has then run, and nothing more waits for one); false after 15 s.
bool waitForMessageThreadRest()
{
    constexpr auto restFor = std::chrono::milliseconds (150);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
    auto quiet = host::processThreads();
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        const auto now = host::processThreads();
        bool busy = false;
        for (const auto& thread : now)
            if (thread.name == kMessageThreadName)
                busy = busy || isRunnable (thread) || host::timesScheduledBetween (thread, quiet, now) > 0;
        if (busy)
        {
            quiet = now;
            quietSince = std::chrono::steady_clock::now();
        }
        else if (std::chrono::steady_clock::now() - quietSince >= restFor)
            return true;
    }
    return false;
}

// A built plug-in, prepared at 48 kHz (or the rate given), that has loaded its content and model patch.
class SoundingPlugin
{
public:
    explicit SoundingPlugin (BuiltFormat format, double sampleRate = kRate)
        : SoundingPlugin (loadBuiltPlugin (format), sampleRate)
    {
    }

    explicit SoundingPlugin (const juce::File& module) : SoundingPlugin (load (module)) {}

    explicit SoundingPlugin (std::unique_ptr<host::HostedPlugin> loaded, double sampleRate = kRate)
        : plugin (std::move (loaded)), rate (sampleRate)
    {
        if (plugin != nullptr)
        {
            plugin->prepare (rate, kBlock, false);
            ready = waitUntilReady();
        }
    }

    ~SoundingPlugin()
    {
        if (plugin != nullptr)
            plugin->release();
    }

    bool isReady() const noexcept { return ready; }
    host::HostedPlugin& operator*() { return *plugin; }
    host::HostedPlugin* operator->() { return plugin.get(); }

    void set (const juce::String& name, float value)
    {
        const int index = plugin->findParameter (name);
        ASSERT_GE (index, 0) << name;
        plugin->setParameterValue (index, value);
    }

    // Only one section sounds.
    void isolate (const juce::String& sectionName)
    {
        for (const auto& s : sections)
            set (s.name, sectionName == s.name ? 1.0f : 0.0f);
        waitForTicks();
    }

    // Renders the given length in host blocks; the left channel is returned (the sections are panned to
    // the centre by default).
    std::vector<float> render (double seconds, const std::vector<Event>& events = {})
    {
        const int total = (int) std::lround (seconds * rate);
        std::vector<float> left ((size_t) total);
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += kBlock)
        {
            const int n = std::min (kBlock, total - start);
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            midi.clear();
            for (const auto& e : events)
            {
                const int at = (int) std::lround (e.seconds * rate);
                if (at >= start && at < start + n)
                    midi.addEvent (e.message, at - start);
            }
            plugin->process (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, left.begin() + start);
        }
        return left;
    }

    // The host prepares the instance again at another rate (as when the audio device changes), then waits until
    // the content sounds.
    void prepareAgain (double newRate)
    {
        plugin->release();
        rate = newRate;
        plugin->prepare (rate, kBlock, false);
        ready = waitUntilReady();
    }

    // Model changes, and controls the host sets on its audio thread, are applied by the instance's
    // message-thread tick, which such a change wakes and which rests again once nothing waits for it. This
    // delivers the changes, then waits until the instance's message thread is at rest (see
    // waitForMessageThreadRest), up to a deadline a loaded machine stays well inside.
    void waitForTicks()
    {
        render (0.02); // delivers parameter changes that travel with a block
        EXPECT_TRUE (waitForMessageThreadRest()) << "the instance's ticks never came to rest";
    }

    // A change of model (by its row or a restored state) is read and made ready on the instance's own threads
    // while the host plays on, and lands at a block: on a loaded machine that takes longer than a few ticks, and
    // a note rendered ahead of the clock would meet the switch's fades. This plays silence at real-time pace
    // until it has surely landed.
    void setModel (float ensemble)
    {
        set ("Ensemble", ensemble);
        waitForModelChange();
    }

    void waitForModelChange()
    {
        const auto blockTime = std::chrono::microseconds ((int) (1.0e6 * kBlock / rate));
        for (int block = 0; block < (int) (1.5 * rate / kBlock); ++block)
        {
            render (kBlock / rate);
            std::this_thread::sleep_for (blockTime);
        }
    }

private:
    static std::unique_ptr<host::HostedPlugin> load (const juce::File& module)
    {
        juce::String error;
        auto loaded = host::loadHostedPlugin (module, error);
        EXPECT_NE (loaded, nullptr) << error;
        return loaded;
    }

    // The content loads in the background after the preparation: wait until notes at the bottom, the
    // middle and the top of the keyboard sound, then for the release.
    bool waitUntilReady()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000; // generous for a loaded machine
        for (int note : { 28, 60, 100 })
        {
            for (;;)
            {
                const auto probe = render (0.15, { { 0.0, on (note) }, { 0.1, off (note) } });
                if (rmsOf (probe.data(), (int) probe.size()) > 1.0e-3)
                    break;
                if (juce::Time::getMillisecondCounter() > deadline)
                    return false;
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            }
        }
        render (2.0);
        return true;
    }

    std::unique_ptr<host::HostedPlugin> plugin;
    double rate;
    bool ready = false;
};

using BuiltInstrumentTest = BuiltPluginTest;

#define VANTOR_SOUNDING_PLUGIN(name)                                                                                   \
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();                                                                            \
    SoundingPlugin name (GetParam());                                                                                  \
    ASSERT_TRUE (name.isReady()) << "the content never sounded"

TEST_P (BuiltInstrumentTest, AHeldChordSoundsWithinItsLevelRange)
{
    VANTOR_SOUNDING_PLUGIN (p);
    const auto out = p.render (3.0, { { 0.0, on (48) }, { 0.0, on (52) }, { 0.0, on (55) }, { 0.0, on (60) } });
    const int from = (int) (0.5 * kRate);
    const double level = decibels (rmsOf (out.data() + from, (int) out.size() - from));
    EXPECT_GT (level, -26.0);
    EXPECT_LT (level, -10.0);
    EXPECT_LT (decibels (peakOf (out.data(), (int) out.size())), -1.0);
}

TEST_P (BuiltInstrumentTest, EachSectionsVolumeAndOctaveChangeItsLevelAndPitch)
{
    VANTOR_SOUNDING_PLUGIN (p);
    p.setModel (0.0f); // one steady tone per key

    for (const auto& s : sections)
    {
        SCOPED_TRACE (s.name);
        const int volume = p->findParameter (s.volumeRow);
        const int octave = p->findParameter (s.octaveRow);
        ASSERT_GE (volume, 0);
        ASSERT_GE (octave, 0);
        const auto volumes = p->describeParameter (volume);
        const auto octaves = p->describeParameter (octave);

        // Host automation of a control is taken over by the instrument's next tick.
        const auto tone = [&] (float volumeValue, float octaveValue)
        {
            p->setParameterValue (volume, volumeValue);
            p->setParameterValue (octave, octaveValue);
            p.waitForTicks();
            auto out = p.render (1.5, { { 0.0, on (s.note) }, { 1.4, off (s.note) } });
            p.render (1.0);
            return std::vector<float> (out.begin() + (int) (0.4 * kRate), out.begin() + (int) (1.4 * kRate));
        };
        const auto level = [] (const std::vector<float>& x) { return decibels (rmsOf (x.data(), (int) x.size())); };

        p.isolate (s.name);
        const auto loud = tone (1.0f, 0.5f);
        const auto half = tone (0.5f, 0.5f);
        const auto down = tone (0.5f, 0.0f);
        const auto up = tone (0.5f, 1.0f);
        const auto silent = tone (0.0f, 0.5f);
        p->setParameterValue (volume, 1.0f);
        p->setParameterValue (octave, 0.5f);

        // Volume: the level follows the dB texts of the control; at 0 the section is silent.
        const double expectedStep = decibelsOfText (volumes.textAtOne) - decibelsOfText (volumes.textAtHalf);
        EXPECT_NEAR (level (loud) - level (half), expectedStep, 1.0) << volumes.textAtOne << " / " << volumes.textAtHalf;
        EXPECT_LT (peakOf (silent.data(), (int) silent.size()), kSilence);

        // Octave: each step moves the pitch by the octaves its texts name.
        const int middle = semitonesOfOctaveText (octaves.textAtHalf);
        const double base = 440.0 * std::pow (2.0, (s.note + middle - 69) / 12.0);
        const double f0 = measureFundamental (half.data(), (int) half.size(), kRate, base);
        EXPECT_NEAR (centsBetween (f0, base), 0.0, 1.0);
        for (const auto& [shifted, text] :
             { std::pair { &down, octaves.textAtZero }, std::pair { &up, octaves.textAtOne } })
        {
            const int semitones = semitonesOfOctaveText (text) - middle;
            const double f = measureFundamental (shifted->data(), (int) shifted->size(), kRate,
                                                 base * std::pow (2.0, semitones / 12.0));
            EXPECT_NEAR (centsBetween (f, f0), 100.0 * semitones, 1.0) << text;
        }
    }
}

// "Volume Upper" scales the upper sections and "Volume Bass" the lower ones, whatever each section's own volume:
// the two multiply (with both at the middle a section sounds 24 dB down, where the knob once took away the same
// amount of level whatever the section held, and silenced it), a held note follows a move of the knob as a note
// struck after it sounds, and the other half's knob leaves the section alone.
TEST_P (BuiltInstrumentTest, EachHalfsVolumeScalesItsSectionsWhateverTheirOwnVolume)
{
    VANTOR_SOUNDING_PLUGIN (p);
    p.setModel (0.0f); // one steady tone per key
    const auto level = [] (const std::vector<float>& x, double from, double to)
    {
        const int start = (int) (from * kRate);
        return decibels (rmsOf (x.data() + start, (int) (to * kRate) - start));
    };
    const double halfKnob = 40.0 * std::log10 (0.5); // the knob's square law: -12 dB at the middle

    struct Half
    {
        const Section& section;
        const char* knob;
        const char* otherKnob;
    };
    for (const Half& h :
         { Half { sections[1], "Volume Upper", "Volume Bass" }, Half { sections[5], "Volume Bass", "Volume Upper" } })
    {
        SCOPED_TRACE (h.knob);
        p.isolate (h.section.name);
        const int note = h.section.note;
        const auto struck = [&] (float own, float knob, float other = 1.0f)
        {
            p.set (h.section.volumeRow, own);
            p.set (h.knob, knob);
            p.set (h.otherKnob, other);
            p.waitForTicks();
            const auto out = p.render (1.5, { { 0.0, on (note) }, { 1.4, off (note) } });
            p.render (1.0);
            return level (out, 0.4, 1.4);
        };
        for (const float own : { 1.0f, 0.5f, 0.3f })
        {
            const double full = struck (own, 1.0f);
            EXPECT_NEAR (struck (own, 0.5f) - full, halfKnob, 0.5) << "section volume " << own;
            if (own == 1.0f)
            {
                EXPECT_NEAR (struck (own, 1.0f, 0.3f) - full, 0.0, 0.2) << "the other half's knob";
            }
        }

        p.set (h.section.volumeRow, 0.5f);
        p.set (h.knob, 1.0f);
        p.set (h.otherKnob, 1.0f);
        p.waitForTicks();
        const auto before = p.render (1.0, { { 0.0, on (note) } });
        p.set (h.knob, 0.5f);
        p.waitForTicks();
        const auto after = p.render (1.0);
        p.render (1.5, { { 0.0, off (note) } });
        EXPECT_NEAR (level (after, 0.3, 1.0) - level (before, 0.4, 1.0), halfKnob, 0.5) << "a held note";
        p.set (h.section.volumeRow, 1.0f);
        p.set (h.knob, 1.0f);
    }
}

TEST_P (BuiltInstrumentTest, TheModelSwitchChangesTheSoundAfterTwoTicks)
{
    VANTOR_SOUNDING_PLUGIN (p);
    const auto note = [&]
    {
        auto out = p.render (2.0, { { 0.0, on (69) }, { 1.9, off (69) } });
        p.render (1.0);
        return out;
    };

    const auto ensemble = note();
    p.setModel (0.0f);
    const auto solo = note();

    const auto concentration = [] (const std::vector<float>& x)
    { return spectralConcentration (x.data(), (int) (1.9 * kRate), 440.0); };
    EXPECT_GT (rmsOf (solo.data(), (int) solo.size()), 1.0e-3);
    EXPECT_GT (rmsOf (ensemble.data(), (int) ensemble.size()), 1.0e-3);
    // The ensemble model's detuned copies broaden every harmonic; the solo model's stay sharp.
    EXPECT_LT (concentration (ensemble), 0.99);
    EXPECT_GT (concentration (solo), 0.995);

    p.setModel (1.0f);
    EXPECT_LT (concentration (note()), 0.99) << "and back";
}

TEST_P (BuiltInstrumentTest, SingleNotesAcrossTheRangeAreInTune)
{
    VANTOR_SOUNDING_PLUGIN (p);
    p.setModel (0.0f);

    const struct
    {
        const char* section;
        int shift; // the section's default octave
        std::vector<int> notes;
    } ranges[] = {
        { "Contra Bass", -12, { 24, 31, 38, 45, 52, 59 } },
        { "Cello", 0, { 26, 35, 44, 53 } },
        { "Viola", 0, { 60, 67, 74, 81, 88, 95, 102, 108 } },
        { "Violin", 12, { 61, 73, 85, 97 } },
        { "Trumpet", 0, { 62, 77, 92 } },
        { "Horn", 0, { 64, 83, 101 } },
    };

    for (const auto& range : ranges)
    {
        p.isolate (range.section);
        for (int note : range.notes)
        {
            SCOPED_TRACE (juce::String (range.section) + " " + juce::String (note));
            const auto out = p.render (1.5, { { 0.0, on (note) }, { 1.4, off (note) } });
            p.render (1.0);
            const double expected = 440.0 * std::pow (2.0, (note + range.shift - 69) / 12.0);
            const int from = (int) (0.4 * kRate);
            const double f = measureFundamental (out.data() + from, (int) (1.0 * kRate), kRate, expected);
            EXPECT_NEAR (centsBetween (f, expected), 0.0, 1.0);
        }
    }
}

// A host that sends more bend events in one block than the instrument's event ring holds (dense automation in a
// long block): the bend up and back to the centre leaves the note in tune, not held at a value the ring lost.
TEST_P (BuiltInstrumentTest, ADenseBendBackToTheCentreInOneBlockLeavesTheNoteInTune)
{
    VANTOR_SOUNDING_PLUGIN (p);
    p.setModel (0.0f);
    p.isolate ("Viola");

    // 160 events three frames apart inside the block that starts at frame 47 * 512, up to the top and back.
    std::vector<Event> events { { 0.0, on (69) }, { 1.4, off (69) } };
    constexpr int count = 160;
    for (int i = 0; i < count; ++i)
    {
        const double up = 1.0 - std::abs (2.0 * i / (count - 1) - 1.0);
        const int value = i == count - 1 ? 8192 : 8192 + (int) std::lround (8191.0 * up);
        events.push_back ({ (47 * kBlock + 3 * i) / kRate, juce::MidiMessage::pitchWheel (1, value) });
    }
    const auto out = p.render (1.5, events);
    p.render (1.0);
    const int from = (int) (0.62 * kRate);
    EXPECT_NEAR (centsBetween (measureFundamental (out.data() + from, (int) (0.76 * kRate), kRate, 440.0), 440.0), 0.0,
                 1.0);
}

// A host that changes its rate prepares the same instance again: the held note stays in tune, as loud, and the
// echoes behind it as long, as in a fresh instance at that rate.
TEST_P (BuiltInstrumentTest, PreparedAgainAtAnotherRateSoundsAsAFreshInstance)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    constexpr double heldSeconds = 1.4;
    struct Heard
    {
        double cents, heldDb, echoDb;
    };
    const auto hear = [&] (SoundingPlugin& p, double rate)
    {
        const auto at = [rate] (double seconds) { return (int) std::lround (seconds * rate); };
        const auto out = p.render (heldSeconds + 2.0, { { 0.0, on (69) }, { heldSeconds, off (69) } });
        const double heldDb = decibels (rmsOf (out.data() + at (0.4), at (1.0)));
        return Heard { centsBetween (measureFundamental (out.data() + at (0.4), at (1.0), rate, 440.0), 440.0), heldDb,
                       decibels (rmsOf (out.data() + at (heldSeconds + 0.3), at (1.0))) - heldDb };
    };
    const auto setUp = [] (SoundingPlugin& p)
    {
        p.setModel (0.0f);
        p.isolate ("Viola");
        for (const char* effect : { "EQ", "Delay", "Spring Reverb" }) // the chorus would move the pitch measured
            p.set (effect, 1.0f);
        p.waitForTicks();
    };

    // Up from the rate the instance first played at: its delay lines and tables must grow.
    constexpr double first = 48000.0, second = 96000.0;
    SoundingPlugin fresh (GetParam(), second);
    ASSERT_TRUE (fresh.isReady());
    setUp (fresh);
    const Heard expected = hear (fresh, second);

    SoundingPlugin again (GetParam(), first);
    ASSERT_TRUE (again.isReady());
    setUp (again);
    hear (again, first);
    for (const auto& section : sections) // the probes of the wait span the keyboard
        again.set (section.name, 1.0f);
    again.prepareAgain (second);
    ASSERT_TRUE (again.isReady()) << "the content never sounded again";
    setUp (again);
    const Heard heard = hear (again, second);
    EXPECT_NEAR (heard.cents, 0.0, 1.0);
    EXPECT_NEAR (heard.cents, expected.cents, 0.5);
    EXPECT_NEAR (heard.heldDb, expected.heldDb, 0.5);
    EXPECT_NEAR (heard.echoDb, expected.echoDb, 1.0);
}

// A host may run at any of the common rates. At each the held note is as much in tune and as loud as at 48 kHz,
// the echoes and the reverb behind it fall away alike, and the plug-in tells the same tail.
TEST_P (BuiltInstrumentTest, SoundsAlikeAtEachCommonSampleRate)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    constexpr int note = 69; // the viola's A, 440 Hz
    constexpr double heldSeconds = 1.4;
    struct Heard
    {
        double cents = 0.0;
        double heldDb = 0.0; // dry
        std::vector<double> echoesDb; // after the release, against the held note with the effects on
        double toldTail = 0.0;
    };
    // Seconds after the release over which the effects' tail is heard.
    const std::pair<double, double> echoWindows[] = { { 0.2, 0.7 }, { 0.7, 1.7 }, { 1.7, 3.7 } };

    const auto hear = [&] (double rate)
    {
        Heard heard;
        SoundingPlugin p (GetParam(), rate);
        EXPECT_TRUE (p.isReady()) << "the content never sounded at " << rate << " Hz";
        if (! p.isReady())
            return heard;
        const auto at = [rate] (double seconds) { return (int) std::lround (seconds * rate); };
        p.setModel (0.0f);
        p.isolate ("Viola");
        for (const char* effect : { "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb" })
            p.set (effect, 0.0f);
        p.waitForTicks();
        const auto dry = p.render (heldSeconds + 1.0, { { 0.0, on (note) }, { heldSeconds, off (note) } });
        heard.cents = centsBetween (measureFundamental (dry.data() + at (0.4), at (1.0), rate, 440.0), 440.0);
        heard.heldDb = decibels (rmsOf (dry.data() + at (0.4), at (1.0)));

        // The Tinctor's crackle is random; the other four sections are not.
        for (const char* effect : { "Chorus", "EQ", "Delay", "Spring Reverb" })
            p.set (effect, 1.0f);
        p.waitForTicks();
        const auto wet = p.render (heldSeconds + 4.0, { { 0.0, on (note) }, { heldSeconds, off (note) } });
        const double wetDb = decibels (rmsOf (wet.data() + at (0.4), at (1.0)));
        for (const auto& [from, to] : echoWindows)
            heard.echoesDb.push_back (decibels (rmsOf (wet.data() + at (heldSeconds + from), at (to - from))) - wetDb);
        heard.toldTail = p->tailSeconds();
        return heard;
    };

    const Heard reference = hear (kRate);
    ASSERT_EQ (reference.echoesDb.size(), std::size (echoWindows));
    EXPECT_NEAR (reference.cents, 0.0, 1.0);
    for (const double rate : { 44100.0, 88200.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        const Heard heard = hear (rate);
        ASSERT_EQ (heard.echoesDb.size(), std::size (echoWindows));
        std::cout << "[rates] " << rate << " Hz: " << heard.cents << " cents, held " << heard.heldDb << " dB ("
                  << reference.heldDb << " at 48 kHz), echoes";
        for (std::size_t w = 0; w < heard.echoesDb.size(); ++w)
            std::cout << " " << heard.echoesDb[w] << " (" << reference.echoesDb[w] << ")";
        std::cout << " dB, tail told " << heard.toldTail << " s (" << reference.toldTail << ")\n";
        EXPECT_NEAR (heard.cents, reference.cents, 0.5);
        EXPECT_NEAR (heard.heldDb, reference.heldDb, 0.5);
        for (std::size_t w = 0; w < heard.echoesDb.size(); ++w)
            EXPECT_NEAR (heard.echoesDb[w], reference.echoesDb[w], 1.5) << "window " << w;
        EXPECT_NEAR (heard.toldTail, reference.toldTail, 0.02 * reference.toldTail);
    }
}

// Hosts also run at rates whose band edge lies below some of the sections' fixed frequencies (the EQ's top shelf,
// the Tinctor's click resonators). There a chord through all five sections, the Tinctor's vinyl stage among them,
// is as loud as at 48 kHz and peaks no higher than a few decibels above it: a filter designed past the band edge
// runs away to the sample guard's limit.
TEST_P (BuiltInstrumentTest, LowRatesKeepEverySectionInBounds)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    const auto hear = [&] (double rate)
    {
        SoundingPlugin p (GetParam(), rate);
        EXPECT_TRUE (p.isReady()) << "the content never sounded at " << rate << " Hz";
        if (! p.isReady())
            return std::pair { -300.0, -300.0 };
        for (const char* effect : { "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb" })
            p.set (effect, 1.0f);
        p.set ("Tinctor Vinyl Dist", 0.3f);
        p.set ("Tinctor Vinyl Noise", 0.5f);
        p.waitForTicks();
        const auto out = p.render (3.0, { { 0.0, on (48) }, { 0.0, on (60) }, { 0.0, on (64) }, { 0.0, on (67) } });
        const auto at = [rate] (double seconds) { return (int) std::lround (seconds * rate); };
        return std::pair { decibels (peakOf (out.data(), (int) out.size())),
                           decibels (rmsOf (out.data() + at (1.0), at (2.0))) };
    };
    const auto [usualPeak, usualLevel] = hear (kRate);
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0 })
    {
        const auto [peak, level] = hear (rate);
        std::cout << "[low rates] " << rate << " Hz: peak " << peak << " dBFS (" << usualPeak << " at 48 kHz), level "
                  << level << " dB (" << usualLevel << ")\n";
        EXPECT_LT (peak, usualPeak + 4.0) << rate << " Hz";
        EXPECT_NEAR (level, usualLevel, 3.0) << rate << " Hz";
    }
}

TEST_P (BuiltInstrumentTest, NotesStartAndEndWithoutClicksAndFallSilent)
{
    VANTOR_SOUNDING_PLUGIN (p);
    for (int velocity : { 30, 127 })
    {
        SCOPED_TRACE (velocity);
        const auto out = p.render (4.0, { { 0.5, on (48, velocity) },
                                          { 0.5, on (64, velocity) },
                                          { 0.5, on (71, velocity) },
                                          { 2.0, off (48) },
                                          { 2.0, off (64) },
                                          { 2.0, off (71) } });
        const auto at = [] (double seconds) { return (int) std::lround (seconds * kRate); };
        const float* x = out.data();
        // A note start or end steps no further from sample to sample than the held chord does.
        EXPECT_LT (stepExcess (x, at (0.5), at (0.52), at (1.2), at (2.0)), kClickLimit);
        EXPECT_LT (stepExcess (x, at (2.0), at (2.02), at (1.2), at (2.0)), kClickLimit);
        EXPECT_LT (peakOf (x, at (0.5)), kSilence) << "nothing before the first note";
        EXPECT_LT (peakOf (x + at (3.5), at (0.5)), kSilence) << "silent again after the release";
    }
}

// Hosts reset the controllers when they stop or are told to (Reset All Controllers): a level the player faded with
// expression comes back, and a note that only the pedal held ends as when the pedal rises. A host's restart (the
// instance suspended and resumed) sets expression back to full as well.
TEST_P (BuiltInstrumentTest, AControllerResetOrARestartBringsTheLevelBackAndAResetEndsWhatThePedalHeld)
{
    VANTOR_SOUNDING_PLUGIN (p);
    const auto cc = [] (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); };
    const auto levelOf = [] (const std::vector<float>& x, double from, double to)
    {
        const auto start = (int) std::lround (from * kRate);
        return decibels (rmsOf (x.data() + start, (int) std::lround ((to - from) * kRate)));
    };

    const auto faded = p.render (3.5, { { 0.0, on (60) }, { 1.0, cc (11, 12) }, { 2.0, cc (121, 0) } });
    const double full = levelOf (faded, 0.5, 1.0);
    // (A VST3 host made with JUCE hands a mapped controller over at the start of its block, up to 11 ms early.)
    EXPECT_LT (levelOf (faded, 1.5, 1.95), full - 30.0) << "expression fades the note";
    EXPECT_NEAR (levelOf (faded, 2.5, 3.5), full, 1.0) << "the reset brings it back (dB)";
    p.render (4.0, { { 0.0, off (60) } });

    // The same pedalled note, with the reset and without.
    const std::vector<Event> pedalled { { 0.0, cc (64, 127) }, { 0.0, on (55) }, { 0.3, off (55) } };
    auto withReset = pedalled;
    withReset.push_back ({ 0.5, cc (121, 0) });
    const auto reset = p.render (4.0, withReset);
    const auto held = p.render (4.0, pedalled);
    p.render (4.0, { { 0.0, cc (64, 0) } });
    EXPECT_GT (levelOf (held, 3.0, 4.0), -50.0) << "the pedal holds the note";
    EXPECT_LT (peakOf (reset.data() + (int) (3.5 * kRate), (int) (0.5 * kRate)), kSilence) << "the reset let it go";

    p.render (0.5, { { 0.0, cc (11, 12) } });
    p->release();
    p->prepare (kRate, kBlock, false);
    const auto restarted = p.render (1.5, { { 0.0, on (60) }, { 1.4, off (60) } });
    EXPECT_NEAR (levelOf (restarted, 0.5, 1.0), full, 1.0) << "after the restart (dB)";
}

// With the five effect sections on, the instrument falls back to rendering nothing (exact zeros) soon after
// the echoes and the reverb of a released chord have died away below hearing (-120 dBFS), however long the
// effects' own tail allowances are.
TEST_P (BuiltInstrumentTest, FallsIdleWithItsEffectsOnOnceTheirTailsAreInaudible)
{
    VANTOR_SOUNDING_PLUGIN (p);
    for (const char* effect : { "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb" })
        p.set (effect, 1.0f);
    p.waitForTicks();
    p.render (30.0); // the tails of the effects that were switched on run out

    const auto out = p.render (60.0, { { 0.0, on (48) }, { 0.0, on (64) }, { 1.0, off (48) }, { 1.0, off (64) } });
    int lastAudible = 0, lastNonZero = 0;
    for (int i = 0; i < (int) out.size(); ++i)
    {
        if (std::abs (out[(size_t) i]) >= 1.0e-6f)
            lastAudible = i;
        if (out[(size_t) i] != 0.0f)
            lastNonZero = i;
    }
    EXPECT_GT (rmsOf (out.data(), (int) kRate), 1.0e-3);
    EXPECT_LT (lastNonZero, (int) out.size() - (int) kRate) << "the instrument never fell idle";
    // The longest memory of the effects (the delay's echo, the reverb's lines) is heard out, and the master
    // level puts the output a little below what the effects hear; running the full tail allowances (the
    // delay's line and five seconds, then the reverb's four) takes over eight seconds here.
    EXPECT_LT ((lastNonZero - lastAudible) / kRate, 6.0) << "seconds spent below hearing before idling";
}

TEST_P (BuiltInstrumentTest, AStateRestoredIntoAFreshInstanceRendersTheSame)
{
    VANTOR_SOUNDING_PLUGIN (p);
    p.setModel (0.0f);
    p.set ("Cello Octave", 1.0f);
    p.set ("Viola Vol", 0.7f);
    p.set ("Trumpet", 0.0f);
    p.set ("EQ", 1.0f);
    p.set ("EQ Low", 0.8f);
    p.waitForTicks();
    // A restore snaps the stepped rows whose values lie between two steps: the original takes its own
    // chunk once, so that both instances have been through one restore.
    const auto first = p->stateChunk();
    p->setStateChunk (first.getData(), first.getSize());
    p.waitForTicks();
    const auto state = p->stateChunk();

    const std::vector<Event> chord { { 0.0, on (45) },  { 0.0, on (64) },  { 0.0, on (69) },
                                     { 1.5, off (45) }, { 1.5, off (64) }, { 1.5, off (69) } };
    const auto original = p.render (2.0, chord);

    SoundingPlugin fresh (GetParam());
    ASSERT_TRUE (fresh.isReady());
    fresh->setStateChunk (state.getData(), state.getSize());
    fresh.waitForModelChange();
    const auto restored = fresh.render (2.0, chord);
    EXPECT_TRUE (fresh->stateChunk() == state);

    std::vector<float> difference (original.size());
    for (size_t i = 0; i < original.size(); ++i)
        difference[i] = original[i] - restored[i];
    const double level = rmsOf (original.data(), (int) original.size());
    EXPECT_GT (level, 1.0e-3);
    EXPECT_NEAR (decibels (rmsOf (restored.data(), (int) restored.size())), decibels (level), 0.5);
    EXPECT_LT (decibels (rmsOf (difference.data(), (int) difference.size())) - decibels (level), -40.0)
        << "the restored instance plays what the original played";
}

// Low violin notes (the section an octave up, as "High Violins" plays them), held in both models: what is
// not the tone is the voices' images of their linear sample interpolation, folded into the band. At the
// content's rate they lie about 57 dB below the strongest partial for the single voice (a comb near 20 kHz)
// and 71 dB for the ensemble above its top harmonic (11.76 kHz, the samples' band limit); a fault of the
// reader or of the content's band limit lifts them far above that.
TEST_P (BuiltInstrumentTest, LowViolinNotesKeepThePlaybackImagesFarBelowTheTone)
{
    VANTOR_SOUNDING_PLUGIN (p);
    p.set ("Split/Dual", 1.0f); // the violins play the whole keyboard
    p.isolate ("Violin");
    p.set ("Violin Octave", 1.0f);

    struct Model
    {
        const char* name;
        float ensemble;
        double fromHz;
        double limitDb;
        bool partialsApart; // the single voice's partials are lines; the ensemble's copies spread them
    };
    const Model models[] = {
        { "single", 0.0f, 50.0, -50.0, true },
        { "ensemble", 1.0f, 12500.0, -62.0, false },
    };
    for (const auto& model : models)
    {
        p.setModel (model.ensemble);
        for (const int note : { 24, 36 })
        {
            SCOPED_TRACE (testing::Message() << model.name << ", note " << note);
            const auto out = p.render (3.5, { { 0.0, on (note) } });
            p.render (2.5, { { 0.0, off (note) } });
            const double f0 = 440.0 * std::pow (2.0, (note + 24 - 69) / 12.0); // two octaves up: +1 on the section's own
            const int from = (int) (1.5 * kRate);
            const auto image = strongestInharmonicPeak (out.data() + from, (int) out.size() - from, kRate,
                                                        model.partialsApart ? f0 : 0.0, model.fromHz);
            EXPECT_LT (image.decibels, model.limitDb) << "at " << image.frequency << " Hz";
            EXPECT_GT (image.decibels, -300.0) << "the measure found no peak at all";
        }
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (BuiltInstrumentTest);

// The README's main command: the demo MIDI file through the VST3, with the warm-up the command-line host
// gives, into a WAV file that sounds without clipping.
TEST (DemoRender, TheDemoSounds)
{
    juce::String error;
    const auto schedule = host::MidiSchedule::fromFile (juce::File (VANTOR_TEST_DEMO_MIDI), error);
    ASSERT_TRUE (schedule.has_value()) << error;
    auto plugin = loadBuiltPlugin (BuiltFormat::vst3);
    ASSERT_NE (plugin, nullptr);

    TempFolder temp;
    host::RenderOptions options; // 48 kHz, 512-sample blocks, one second of warm-up
    host::RenderStats stats;
    ASSERT_TRUE (host::renderToWav (*plugin, *schedule, options, temp.file ("demo.wav"), false, stats, error)) << error;
    EXPECT_EQ (stats.nonFiniteSamples, 0);
    EXPECT_GT (decibels (stats.rms()), -30.0);
    EXPECT_LT (decibels (stats.peak), -0.5);
}

// The loose VST2 module plays the content of a bundle installed beside it, or of the one the home-folder
// setting names, and sounds as the VST3 does.
TEST (InstalledVst2, FindsTheBundlesContentBesideItOrThroughTheHomeFolder)
{
    const std::vector<Event> chord { { 0.0, on (48) },  { 0.0, on (64) },  { 0.0, on (67) },
                                     { 1.5, off (48) }, { 1.5, off (64) }, { 1.5, off (67) } };
    const auto level = [] (const std::vector<float>& x) { return decibels (rmsOf (x.data(), (int) x.size())); };

    SoundingPlugin vst3 (BuiltFormat::vst3);
    ASSERT_TRUE (vst3.isReady());
    const double reference = level (vst3.render (2.0, chord));

    TempFolder installed;
    const auto bundle = builtPluginPath (BuiltFormat::vst3);
    const auto module = builtPluginPath (BuiltFormat::vst2);

    {
        // One step: the module and the bundle copied into one folder.
        const auto folder = installed.file ("beside");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (module.copyFileTo (folder.getChildFile (module.getFileName())));
        ASSERT_TRUE (bundle.copyDirectoryTo (folder.getChildFile (bundle.getFileName())));
        SoundingPlugin vst2 (folder.getChildFile (module.getFileName()));
        ASSERT_TRUE (vst2.isReady()) << "the module beside the bundle found no content";
        EXPECT_NEAR (level (vst2.render (2.0, chord)), reference, 0.5);
    }
    {
        // A module on its own, pointed at an installed bundle's resources by the home-folder setting.
        const auto folder = installed.file ("alone");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (module.copyFileTo (folder.getChildFile (module.getFileName())));
        const ScopedEnvironmentVariable home (
            "REZURA_HOME", bundle.getChildFile ("Contents/Resources").getFullPathName().toStdString());
        SoundingPlugin vst2 (folder.getChildFile (module.getFileName()));
        ASSERT_TRUE (vst2.isReady()) << "the home folder setting led to no content";
        EXPECT_NEAR (level (vst2.render (2.0, chord)), reference, 0.5);
    }
}

// Whether the module loaded from below `folder` keeps its thread-local variables outside the static block
// every thread is made with: a thread that has not touched them yet has no block of them then.
bool threadLocalsOutsideTheStaticBlock (const juce::File& folder)
{
    struct Query
    {
        std::string folder;
        bool found = false;
        bool outside = false;
    } query { folder.getFullPathName().toStdString() + "/" };

    std::thread fresh (
        [&query]
        {
            dl_iterate_phdr (
                [] (dl_phdr_info* info, size_t, void* data)
                {
                    auto& q = *static_cast<Query*> (data);
                    if (info->dlpi_name != nullptr && std::string (info->dlpi_name).rfind (q.folder, 0) == 0
                        && info->dlpi_tls_modid != 0)
                    {
                        q.found = true;
                        q.outside = info->dlpi_tls_data == nullptr;
                    }
                    return 0;
                },
                &query);
        });
    fresh.join();
    EXPECT_TRUE (query.found) << "no module with thread-local variables below " << query.folder;
    return query.outside;
}

// Copies of the module loaded one after another into one process, as a host loads several plug-ins: each
// loads, sounds and closes, those whose thread-local variables no longer fit the static block included
// (each copy is a module of its own, and the closed ones stay mapped).
class CopiesOfTheModuleTest : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (CopiesOfTheModuleTest, EachLoadsSoundsAndClosesOneAfterAnother)
{
    const std::vector<Event> chord { { 0.0, on (48) },  { 0.0, on (64) },  { 0.0, on (67) },
                                     { 0.5, off (48) }, { 0.5, off (64) }, { 0.5, off (67) } };
    const auto level = [] (const std::vector<float>& x) { return decibels (rmsOf (x.data(), (int) x.size())); };

    const auto built = builtPluginPath (GetParam());
    const auto binary = GetParam() == BuiltFormat::vst3 ? built.getChildFile ("Contents/x86_64-linux/Vantor.so") : built;
    const auto bundle = builtPluginPath (BuiltFormat::vst3);
    const ScopedEnvironmentVariable home ("REZURA_HOME",
                                          bundle.getChildFile ("Contents/Resources").getFullPathName().toStdString());

    TempFolder copies;
    std::optional<double> reference;
    int loadedOutside = 0;
    constexpr int maxCopies = 12;
    for (int copy = 0; copy < maxCopies && loadedOutside < 2; ++copy)
    {
        SCOPED_TRACE ("copy " + std::to_string (copy));
        const auto folder = copies.file ("copy-" + juce::String (copy));
        const auto path = folder.getChildFile (built.getFileName());
        const auto target = GetParam() == BuiltFormat::vst3 ? path.getChildFile ("Contents/x86_64-linux/Vantor.so")
                                                            : path;
        ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (binary.copyFileTo (target));
        if (GetParam() == BuiltFormat::vst3)
        {
            ASSERT_TRUE (bundle.getChildFile ("Contents/Resources")
                             .createSymbolicLink (path.getChildFile ("Contents/Resources"), false));
        }

        SoundingPlugin plugin (path);
        ASSERT_TRUE (plugin.isReady());
        const double sounded = level (plugin.render (1.0, chord));
        if (! reference.has_value())
            reference = sounded;
        EXPECT_NEAR (sounded, *reference, 0.5);
        if (threadLocalsOutsideTheStaticBlock (folder))
            ++loadedOutside;
    }
    EXPECT_EQ (loadedOutside, 2) << "no copy's thread-local variables fell outside the static block";
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (CopiesOfTheModuleTest);
} // namespace
} // namespace vantor::test
