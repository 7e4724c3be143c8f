#pragma once

#include "content/writer/ItemPayloads.h"
#include "engine/ContentBlock.h"
#include "engine/MorrowContent.h"
#include "engine/ZoneRecord.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceStartContext.h"
#include "tests/support/AudioMeasures.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace voice_test
{
using vantor::test::keyFrequency;
using vantor::test::kindValue;
using vantor::test::semitone;
using vantor::test::valueFor;

// The sample rate the synthesis voices' tests render at.
constexpr double rate = 44100.0;

// The wavetable bank that the voices' tests fill and their parts name.
constexpr int tableBank = 20;

// A content manager whose zone lookup and sample data the test supplies (damaged data included): the
// archive behind it only gives the part a loaded zone set.
class FakeContent final : public MorrowContent
{
public:
    const ZoneRecord* findZone (int bank, int item, int key, int velocity, const ContentBlock* zoneList) const override;
    ContentBlock* getSampleData (int kind, int bank, int sampleIndex) const override;

    std::unique_ptr<ContentBlock> zones; // searched instead of the part's zone set when set
    std::vector<std::unique_ptr<ContentBlock>> samples; // sample entry i + 1
    mutable int lastKey = -1;
    mutable int lastVelocity = -1;
    mutable int lookups = 0;
};

// The engine as a voice sees it: engine source cells and the held-key question.
class FakeLink final : public VoiceEngineLink
{
public:
    const float* sourceCell (int id, MorrowVoice& voice) override;
    float* destinationCell (int id, MorrowVoice& voice) override { return voice.destinationCell (id); }
    bool otherWeightedKeyHeld (const MorrowElement&, int) const override { return otherKeyHeld; }

    float engineValue = 0.0f; // every engine source reads this
    bool otherKeyHeld = false;
};

Bytes toBytes (const ContentBlock& block);
std::unique_ptr<ContentBlock> makeBlock (const Bytes& bytes);

// A zone record for the fake content's zone list.
ZoneListEntry zone (int sampleIndex, int rootNote, std::int32_t endFrame, std::int32_t loopLength = 0);

// A compressed sample item made by a small encoder of its own (independent of the decoder under test):
// per frame one step byte per channel at an adaptive shift, and the 64 start-point decoder states.
struct CompressedSample
{
    Bytes bytes;
    std::vector<std::vector<float>> decoded; // what a decoder reproduces, per channel
};
// `channels` holds one signal per channel (equal lengths F); the playback rate is `rate`, which must lie
// between F and 2F. loopStart < 0 makes a one-shot.
CompressedSample encodeCompressed (const std::vector<std::vector<float>>& channels, int rate, int loopStart,
                                   int initialShift = 4);

std::vector<std::int16_t> sineInt16 (int frames, double cyclesPerFrame, double amplitude, int channels = 1);
std::vector<float> sineFloat (int frames, double cyclesPerFrame, double amplitude);
// A one-shot compressed mono item of `frames` frames of a sine at half scale, played at 1.5 times `frames`.
Bytes compressedItem (int frames);
// A wave of 2048 samples with the given harmonic amplitudes (harmonic 1 first).
std::vector<float> harmonicWave (const std::vector<double>& amplitudes);

// A Sample part with one voice: neutral settings ("Off" filter, output level 1.0, zone choice by the
// plain key and velocity), played through the fake content.
class VoiceRig
{
public:
    // Extra archive entries (name, bank) sit next to the rig's sample bank.
    using Entries = std::vector<std::pair<std::string, Bytes>>;
    explicit VoiceRig (float sampleRate = 44100.0f, std::int32_t zoneSetFlags = 0, const Entries& extra = {});

    // Runs the content loader until the part's wave item is loaded; false when it never is.
    bool loadWaveItem();

    // Zone list (sorted entries) and sample entries that the voice plays.
    void setZones (const std::vector<ZoneListEntry>& zoneEntries);
    int addSample (const Bytes& item);

    void set (int id, float value) { part.setParameter (id, value); }
    void set (PartParameterId id, float value) { part.setParameter (id, value); }
    // Claims the voice and starts a note (key before transpose, MIDI velocity).
    bool play (int key, int velocity = 100, int startDelay = 0);
    // Renders frames into a fresh interleaved stereo buffer, in blocks.
    std::vector<float> render (int frames, int block = 128);

    float sampleRate;
    vantor::test::TempFolder folder;
    FakeContent content;
    MorrowSharedState shared;
    MorrowElement part;
    FakeLink link;
    MorrowVoice voice;
    VoiceStartContext context;
    VoiceLfoTable lfoTable;
    std::vector<float> lfoValues;
    float basePitchOffset = 0.0f;
    float totalPitchOffset = 0.0f;
    int noteCounter = 0;
    int unisonIndex = 0; // given to the next play
};

std::vector<float> channel (const std::vector<float>& stereo, int which);
// Frequency in Hz from the zero crossings of a signal after `skip` frames.
double measureFrequency (const std::vector<float>& mono, double sampleRate, int skip);
using vantor::test::centsBetween;
// The largest sample-to-sample step of a signal within [from, to), and its largest magnitude there (the range
// cut to the signal).
float largestStep (const std::vector<float>& mono, int from, int to);
float peak (const std::vector<float>& mono, int from, int to);
} // namespace voice_test
