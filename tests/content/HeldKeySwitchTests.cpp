// Held keys carry on when the instrument's settings change under them: a section switched on or off, Split
// and Dual, a section's octave, a model patch loaded. Each held key sounds in every section that plays it
// after the change, with its velocity and with the pedal's hold; sections the change does not concern keep
// their voices; the output never falls silent, nor dips or steps, while the keys are down.
#include "content/generator/SectionVoicing.h"
#include "engine/MidiMessageNames.h"
#include "engine/core/Morrow.h"
#include "engine/core/MorrowProbe.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"
#include "tests/content/GeneratedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace vantor::test;

namespace
{
constexpr float rate = 48000.0f;
constexpr int blockSize = 64;

// Two keys in each half of the keyboard (the split note is 60), each with its own velocity.
struct ChordKey
{
    int key, velocity;
};
constexpr ChordKey chord[] = { { 48, 70 }, { 55, 85 }, { 64, 100 }, { 72, 115 } };

// A section (0-5) as the engine's 1-based part number.
constexpr int partOf (int section)
{
    return section + 1;
}
constexpr int viola = 0, violin = 1, horn = 3, cello = 5;

// A voice that a held key drives.
struct HeldVoice
{
    int section, key, keyState, voice, serial, velocity, octave;
};

struct Engine
{
    Engine()
    {
        content.loadArchive (GeneratedContent::get().path(), false);
        content.prepareBuses (rate, blockSize);
        morrow = std::make_unique<Morrow> (&content, 1, 0, nullptr, nullptr);
        morrow->setSampleRate (rate, blockSize);
        morrow->setOverrideProgramType (102);
    }

    bool loadModel (const char* name)
    {
        for (int item = 0; item < 128; ++item)
        {
            char itemName[64];
            content.getItemName (contentKindPatch, modelPatchBank, item, itemName);
            if (std::strcmp (itemName, name) != 0)
                continue;
            const auto block = content.extractItem (contentKindPatch, modelPatchBank, item);
            if (block == nullptr)
                return false;
            const MorrowPatchImage image (block->data(), block->size());
            if ((morrow->loadPatch (&image, false) & 1) == 0)
                return false;
            loadSamples();
            return true;
        }
        return false;
    }

    // The loading passes the content's loading thread would run, until the patch's samples are in.
    void loadSamples()
    {
        for (int pass = 0; pass < 1000; ++pass)
        {
            bool more = false;
            int loaded = 0, pending = 0;
            content.loadStep (more, loaded, pending);
            if (! more && content.loadingCount() == 0)
                return;
        }
    }

    void midi (std::uint8_t status, int data1, int data2)
    {
        const std::uint8_t bytes[3] = { status, static_cast<std::uint8_t> (data1), static_cast<std::uint8_t> (data2) };
        morrow->handleMidiEvent (bytes, 3, false);
        morrow->audioThreadMark().forget();
    }

    // Renders `seconds` (whole blocks) and appends the left channel (the sections are centred) to `out`.
    void render (double seconds, std::vector<float>& out)
    {
        const int blocks = static_cast<int> (std::ceil (seconds * rate / blockSize));
        std::vector<float> left (blockSize), right (blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            float* channels[2] = { left.data(), right.data() };
            morrow->processPendingNotes();
            morrow->render (channels, blockSize, 0.0);
            morrow->audioThreadMark().forget();
            out.insert (out.end(), left.begin(), left.end());
        }
    }

    // The chord, held by its keys or (keys lifted) by the pedal.
    void strike (bool byPedal)
    {
        for (const auto& k : chord)
            midi (midi_status::noteOn, k.key, k.velocity);
        if (! byPedal)
            return;
        midi (midi_status::controlChange, midi_controller::sustain, 127);
        for (const auto& k : chord)
            midi (midi_status::noteOff, k.key, 0);
    }

    void lift()
    {
        for (const auto& k : chord)
            midi (midi_status::noteOff, k.key, 0);
        midi (midi_status::controlChange, midi_controller::sustain, 0);
    }

    std::vector<HeldVoice> heldVoices() const
    {
        const MorrowProbe probe (*morrow);
        std::vector<HeldVoice> held;
        for (int a = 0; a < probe.activeVoiceCount(); ++a)
        {
            const VoiceSlot& slot = probe.activeSlot (a);
            const MorrowVoice& v = probe.voice (slot.voice);
            if (slot.keyState == 0 || v.state >= voice_state::finished)
                continue;
            held.push_back ({ slot.part, slot.key, slot.keyState, slot.voice, v.bookkeeping.serial,
                              v.bookkeeping.midiVelocity, slot.octave });
        }
        return held;
    }

    // Whether a section plays a key as its settings stand.
    bool plays (int section, int key) const
    {
        return morrow->getParameter (partOf (section), PartParameterId::mute) < 0.5f
               && morrow->element (section).keyRangeGain (key) != 0;
    }

    int octave (int section) const { return morrow->element (section).settings().get (PartInt::octaveSemitones); }

    MorrowContent content;
    std::unique_ptr<Morrow> morrow;
};

// --- Sound measures ---------------------------------------------------------------------------------------

// The longest run of exactly zero samples in [from, to).
int longestZeroRun (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    int longest = 0, run = 0;
    for (std::size_t i = from; i < to; ++i)
    {
        run = x[i] == 0.0f ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}

// The RMS level (dB) of windows of 5 ms every 1 ms in [from, to): the lowest, or the 10th percentile as the
// steady level of a stretch whose level wavers with the ensemble's motion.
std::vector<double> windowLevels (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    const auto window = static_cast<std::size_t> (0.005f * rate), hop = static_cast<std::size_t> (0.001f * rate);
    std::vector<double> levels;
    for (std::size_t start = from; start + window <= to; start += hop)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double> (x[i]) * x[i];
        levels.push_back (10.0 * std::log10 (sum / static_cast<double> (window) + 1e-30));
    }
    return levels;
}

double steadyLevel (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    auto levels = windowLevels (x, from, to);
    std::sort (levels.begin(), levels.end());
    return levels[levels.size() / 10];
}

double lowestLevel (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    const auto levels = windowLevels (x, from, to);
    return *std::min_element (levels.begin(), levels.end());
}

float largestStep (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float largest = 0.0f;
    for (std::size_t i = std::max<std::size_t> (from, 1); i < to; ++i)
        largest = std::max (largest, std::fabs (x[i] - x[i - 1]));
    return largest;
}

std::size_t at (double seconds)
{
    return static_cast<std::size_t> (seconds * rate);
}

// --- The table --------------------------------------------------------------------------------------------

struct SwitchCase
{
    const char* name;
    std::function<void (Engine&)> before; // the setting the keys are struck in
    std::function<void (Engine&)> change; // the switch made while they are held
};

const SwitchCase switches[] = {
    { "SectionOn", [] (Engine& e) { e.morrow->setParameter (partOf (violin), PartParameterId::mute, 1.0f); },
      [] (Engine& e) { e.morrow->setParameter (partOf (violin), PartParameterId::mute, 0.0f); } },
    { "SectionOff", [] (Engine&) {},
      [] (Engine& e) { e.morrow->setParameter (partOf (viola), PartParameterId::mute, 1.0f); } },
    { "SplitToDual", [] (Engine&) {}, [] (Engine& e) { e.morrow->setParameter (GlobalParameterId::assignable1, 1.0f); } },
    { "DualToSplit", [] (Engine& e) { e.morrow->setParameter (GlobalParameterId::assignable1, 1.0f); },
      [] (Engine& e) { e.morrow->setParameter (GlobalParameterId::assignable1, 0.0f); } },
    { "OctaveUp", [] (Engine&) {},
      [] (Engine& e) { e.morrow->setParameter (partOf (horn), PartParameterId::octave, 0.625f); } },
    { "OctaveDown", [] (Engine&) {},
      [] (Engine& e) { e.morrow->setParameter (partOf (cello), PartParameterId::octave, 0.375f); } },
    // A change that moves no key: every section keeps its voices.
    { "VolumeUpper", [] (Engine&) {}, [] (Engine& e) { e.morrow->setParameter (GlobalParameterId::assignable2, 0.5f); } },
};

struct HeldKeySwitch : ::testing::TestWithParam<std::tuple<int, bool>>
{
    const SwitchCase& which() const { return switches[static_cast<std::size_t> (std::get<0> (GetParam()))]; }
    bool byPedal() const { return std::get<1> (GetParam()); }
};

constexpr double strikeSeconds = 0.6, afterSeconds = 1.2;

TEST_P (HeldKeySwitch, EveryHeldKeySoundsWhereItIsPlayedNow)
{
    Engine e;
    ASSERT_TRUE (e.loadModel ("EN00"));
    which().before (e);
    std::vector<float> out;
    e.render (0.01, out);

    e.strike (byPedal());
    e.render (strikeSeconds, out);

    // What sounded and which sections played which key before the switch.
    const auto before = e.heldVoices();
    bool playedBefore[6][128] = {};
    int octaveBefore[6] = {};
    for (int s = 0; s < sectionCount; ++s)
    {
        octaveBefore[s] = e.octave (s);
        for (const auto& k : chord)
            playedBefore[s][k.key] = e.plays (s, k.key);
    }
    const std::size_t switchAt = out.size();
    which().change (e);
    e.render (afterSeconds, out);

    // Each key sounds in every section that plays it now, and only there: one held voice each, with the
    // key's velocity, held by the pedal where the pedal held it. A section that played the key before, at the
    // same octave, keeps its voice; the others struck it anew.
    const auto after = e.heldVoices();
    for (int s = 0; s < sectionCount; ++s)
        for (const auto& k : chord)
        {
            std::vector<HeldVoice> here;
            for (const auto& v : after)
                if (v.section == s && v.key == k.key)
                    here.push_back (v);
            const bool plays = e.plays (s, k.key);
            ASSERT_EQ (here.size(), plays ? 1u : 0u) << "section " << s << " key " << k.key;
            if (! plays)
                continue;
            const HeldVoice& v = here.front();
            EXPECT_EQ (v.keyState, byPedal() ? 255 : k.key) << "section " << s << " key " << k.key;
            EXPECT_EQ (v.octave, e.octave (s));
            const bool kept = playedBefore[s][k.key] && octaveBefore[s] == e.octave (s);
            const bool sameVoice = std::any_of (before.begin(), before.end(),
                                                [&] (const HeldVoice& b)
                                                { return b.voice == v.voice && b.serial == v.serial; });
            EXPECT_EQ (sameVoice, kept) << "section " << s << " key " << k.key
                                        << (kept ? " struck again" : " not struck");
            if (! kept)
            {
                EXPECT_EQ (v.velocity, k.velocity) << "section " << s << " key " << k.key;
            }
        }

    // The sound: no exact-zero stretch, no dip deeper than 6 dB below the quieter of the steady levels before
    // and after the switch, no step above 1.5 times the largest of the steady sound around it.
    const double levelBefore = steadyLevel (out, switchAt - at (0.2), switchAt);
    const double levelAfter = steadyLevel (out, switchAt + at (0.9), switchAt + at (1.1));
    const double dip = lowestLevel (out, switchAt - at (0.005), switchAt + at (0.9));
    const float steadyStep = std::max (largestStep (out, switchAt - at (0.2), switchAt),
                                       largestStep (out, switchAt + at (0.9), switchAt + at (1.1)));
    EXPECT_LE (longestZeroRun (out, at (0.1), out.size()), 2);
    EXPECT_GT (std::min (levelBefore, levelAfter), -40.0) << "the chord sounds";
    EXPECT_GE (dip, std::min (levelBefore, levelAfter) - 6.0)
        << "before " << levelBefore << " dB, after " << levelAfter << " dB";
    EXPECT_LE (largestStep (out, switchAt, switchAt + at (0.9)), 1.5f * steadyStep);

    // Lifting the keys (and the pedal) ends every voice: nothing hangs.
    e.lift();
    e.render (0.01, out);
    EXPECT_TRUE (e.heldVoices().empty());
}

// A model patch loaded under the chord (the writer's fade out and in around the load is its own): the new
// patch's sections strike every held key, with its velocity and the pedal's hold, and release the voices the
// old patch held it with.
TEST (HeldKeysAcrossAPatchLoad, SoundInTheNewPatchsSections)
{
    for (const bool byPedal : { false, true })
    {
        Engine e;
        ASSERT_TRUE (e.loadModel ("EN00"));
        std::vector<float> out;
        e.render (0.01, out);
        e.strike (byPedal);
        e.render (strikeSeconds, out);
        const auto before = e.heldVoices();
        ASSERT_FALSE (before.empty());

        e.morrow->rebuildStatus().requestFadeOut();
        e.render (0.01, out);
        ASSERT_TRUE (e.loadModel ("EN01"));
        const std::size_t loadedAt = out.size();
        e.render (afterSeconds, out);

        const auto after = e.heldVoices();
        std::size_t expected = 0;
        for (int s = 0; s < sectionCount; ++s)
            for (const auto& k : chord)
                expected += e.plays (s, k.key) ? 1u : 0u;
        ASSERT_EQ (after.size(), expected) << (byPedal ? "by pedal" : "held");
        for (const auto& v : after)
        {
            EXPECT_TRUE (e.plays (v.section, v.key));
            EXPECT_TRUE (std::none_of (before.begin(), before.end(),
                                       [&] (const HeldVoice& b) { return b.voice == v.voice && b.serial == v.serial; }))
                << "section " << v.section << " key " << v.key << " kept the old patch's voice";
            const auto* k = std::find_if (std::begin (chord), std::end (chord),
                                          [&] (const ChordKey& c) { return c.key == v.key; });
            ASSERT_NE (k, std::end (chord));
            EXPECT_EQ (v.velocity, k->velocity);
            EXPECT_EQ (v.keyState, byPedal ? 255 : v.key);
        }
        // Once faded in the chord sounds on, without a gap.
        EXPECT_LE (longestZeroRun (out, loadedAt + at (0.02), out.size()), 2);
        EXPECT_GT (steadyLevel (out, loadedAt + at (0.9), loadedAt + at (1.1)), -40.0);

        e.lift();
        e.render (0.01, out);
        EXPECT_TRUE (e.heldVoices().empty());
    }
}

INSTANTIATE_TEST_SUITE_P (Switches, HeldKeySwitch,
                          ::testing::Combine (::testing::Range (0, static_cast<int> (std::size (switches))),
                                              ::testing::Bool()),
                          [] (const auto& param)
                          {
                              return std::string (switches[static_cast<std::size_t> (std::get<0> (param.param))].name)
                                     + (std::get<1> (param.param) ? "ByPedal" : "Held");
                          });
} // namespace
