/*
 * Plays single voices against content that a test makes up, and measures what comes out. Item
 * bytes come from the encoder and the sine and harmonic generators. The rig wraps them in content
 * blocks, and the fake content serves them in place of the archive's zones and samples. The rig's
 * constructor loads a tiny real archive so that its part has a zone set, then points the start
 * context at the rig's own members. A test then supplies zones and samples, plays a note, renders
 * it, splits the stereo result by channel and measures it.
 */
#include "tests/engine/voices/VoiceTestSupport.h"

#include "content/writer/ArchiveWriter.h"
#include "content/writer/BankWriter.h"
#include "engine/PartDispatchId.h"
#include "engine/ContentItemKey.h"
#include "engine/ModulationTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace voice_test
{
namespace
{
// Names the bank both in the archive entry and in the part's bank parameter; if the two differed,
// the constructor would find no zone set.
constexpr int sampleBank = 12;

// Packs a decoder state into one word: the shift in the top 8 bits, the value in units of 2^-21
// with an offset of 2^21 in the low 24. Shift 4 with value 0.5 gives 0x04300000. Values from -1 up
// to just under 7 fit; others wrap at the mask.
std::int32_t stateWord (int shift, double value)
{
    const auto units = static_cast<std::int32_t> (std::lround (value * 2097152.0)) + 0x200000;
    return static_cast<std::int32_t> ((static_cast<std::uint32_t> (shift & 0xFF) << 24)
                                      | (static_cast<std::uint32_t> (units) & 0xFFFFFFu));
}
} // namespace

const ZoneRecord* FakeContent::findZone (int bank, int item, int key, int velocity, const ContentBlock* zoneList) const
{
    // The recording fields are mutable because the lookup is const. They let a test see which key
    // and velocity the voice finally asked for, and how often.
    lastKey = key;
    lastVelocity = velocity;
    ++lookups;
    return MorrowContent::findZone (bank, item, key, velocity, zones != nullptr ? zones.get() : zoneList);
}

ContentBlock* FakeContent::getSampleData (int, int, int sampleIndex) const
{
    // Sample indices count from 1, so index 1 is samples[0]. Kind and bank are ignored, and an
    // index outside the list gives null.
    if (sampleIndex < 1 || sampleIndex > static_cast<int> (samples.size()))
        return nullptr;
    return samples[static_cast<std::size_t> (sampleIndex - 1)].get();
}

const float* FakeLink::sourceCell (int id, MorrowVoice& voice)
{
    // The voice's own cells come first. Each remaining id shares the address of engineValue, so a
    // test that changes that field changes all engine sources at once.
    if (const float* cell = voice.voiceSourceCell (id))
        return cell;
    return &engineValue;
}

Bytes toBytes (const ContentBlock& block)
{
    return Bytes (block.data(), block.data() + block.size());
}

std::unique_ptr<ContentBlock> makeBlock (const Bytes& bytes)
{
    auto block = ContentBlock::make (bytes.size());
    // An empty vector may hand out a null data pointer, which memcpy must not get even for zero
    // bytes.
    if (! bytes.empty())
        std::memcpy (block->data(), bytes.data(), bytes.size());
    return block;
}

ZoneListEntry zone (int sampleIndex, int rootNote, std::int32_t endFrame, std::int32_t loopLength)
{
    ZoneListEntry z;
    z.sampleIndex = sampleIndex;
    z.rootNote = rootNote;
    z.endFrame = endFrame;
    z.loopLength = loopLength;
    return z;
}

// Needs at least one channel and one frame, no channel shorter than the first, and loopStart below
// the frame count. The result pairs the item bytes with the rounded signal they stand for, so
// tests compare against that and not the input.
CompressedSample encodeCompressed (const std::vector<std::vector<float>>& signal, int rate, int loopStart,
                                   int initialShift)
{
    const int channels = static_cast<int> (signal.size());
    const int frames = static_cast<int> (signal[0].size());
    if (rate < frames || rate > 2 * frames)
        throw std::invalid_argument ("rate must lie between the frame count and twice it");
    // The range check keeps both counts from going negative. They satisfy a + b = frames and 2a +
    // b = rate: 1000 frames at rate 1500 give 500 and 500.
    const std::int32_t a = rate - frames;
    const std::int32_t b = 2 * frames - rate;

    // Encoding: per frame the byte that brings the decoded value nearest the signal.
    std::vector<std::vector<std::uint8_t>> steps (static_cast<std::size_t> (channels));
    std::vector<std::vector<int>> shiftBefore (static_cast<std::size_t> (channels));
    CompressedSample out;
    out.decoded.assign (static_cast<std::size_t> (channels), {});
    std::vector<std::vector<double>> deltas (static_cast<std::size_t> (channels));
    for (int c = 0; c < channels; ++c)
    {
        int h = initialShift;
        double value = 0.0;
        for (int k = 0; k < frames; ++k)
        {
            shiftBefore[c].push_back (h);
            // The difference is taken from the decoded value, not the previous input, so rounding
            // and clamping errors are made up by later steps instead of piling up.
            const double want = signal[c][static_cast<std::size_t> (k)] - value;
            const double unit = std::ldexp (1.0, h - 21);
            const long q = std::lround (want / unit);
            int byte = 0;
            double step = 0.0;
            // A small step takes bytes 32 to 95 and narrows the shift for the next frame. The
            // narrowing stops at 0.
            if (q >= -32 && q <= 31)
            {
                byte = 64 + static_cast<int> (q);
                step = static_cast<double> (q) * unit;
                if (h > 0)
                    --h;
            }
            else if (q >= -64 && q <= 63)
            {
                // Bytes 0 to 31 and 96 to 127 mark a step that fits the current shift but uses its
                // outer half, so the shift stays.
                byte = 64 + static_cast<int> (q);
                step = static_cast<double> (q) * unit;
            }
            else
            {
                // A step too large for 7 bits widens the shift before it is coded, and its byte
                // has the top bit set (128 to 255). At shift 4, a wanted 0.01 is 1311 units; at
                // shift 5 it is 655, clamped to 63, so byte 255 adds about 0.00096 and later
                // frames catch up.
                h = std::min (h + 1, 31);
                const double wider = std::ldexp (1.0, h - 21);
                const long r = std::clamp<long> (std::lround (want / wider), -64, 63);
                byte = 192 + static_cast<int> (r);
                step = static_cast<double> (r) * wider;
            }
            steps[c].push_back (static_cast<std::uint8_t> (byte));
            value += step;
            deltas[c].push_back (step);
            out.decoded[c].push_back (static_cast<float> (value));
        }
    }

    Bytes& bytes = out.bytes;
    bytes = { 64, 64, 64, 64 };
    putI32 (bytes, a);
    putI32 (bytes, b);
    bytes.push_back (static_cast<std::uint8_t> (channels));
    bytes.push_back (0); // compressed
    bytes.push_back (static_cast<std::uint8_t> (initialShift));
    bytes.push_back (static_cast<std::uint8_t> (initialShift));

    // Start points: point o starts at frame o^2 F / 4096 with the decoder state before that frame;
    // point 0 is the state a loop wrap reloads (the reader adds the last step once more after it).
    for (int o = 0; o < 64; ++o)
        for (int c = 0; c < channels; ++c)
        {
            int shift = initialShift;
            double value = 0.0;
            if (o == 0)
            {
                if (loopStart >= 0)
                {
                    shift = shiftBefore[c][static_cast<std::size_t> (loopStart)];
                    const double before = loopStart > 0 ? out.decoded[c][static_cast<std::size_t> (loopStart - 1)] : 0.0;
                    // The last step is taken off in advance because the reader adds it again after
                    // the wrap. The value then lands on the frame before the loop start, and the
                    // loop's first byte decodes as it did the first time.
                    value = before - deltas[c].back();
                }
            }
            else
            {
                // The squared spacing puts points closer together near the beginning: with 1000
                // frames, point 32 starts at frame 250. Since 63 squared is below 4096, the start
                // stays inside the signal.
                const int start = o * o * frames / 4096;
                shift = shiftBefore[c][static_cast<std::size_t> (start)];
                value = start > 0 ? out.decoded[c][static_cast<std::size_t> (start - 1)] : 0.0;
            }
            putI32 (bytes, stateWord (shift, value));
        }
    // Step bytes are interleaved by frame, channel by channel, in the same channel order as the
    // start words.
    for (int k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
            bytes.push_back (steps[c][static_cast<std::size_t> (k)]);
    return out;
}

std::vector<std::int16_t> sineInt16 (int frames, double cyclesPerFrame, double amplitude, int channels)
{
    std::vector<std::int16_t> out;
    for (int k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
            out.push_back (static_cast<std::int16_t> (
                std::lround (32767.0 * amplitude * std::sin (6.283185307179586 * cyclesPerFrame * k))));
    return out;
}

std::vector<float> sineFloat (int frames, double cyclesPerFrame, double amplitude)
{
    std::vector<float> out;
    for (int k = 0; k < frames; ++k)
        out.push_back (static_cast<float> (amplitude * std::sin (6.283185307179586 * cyclesPerFrame * k)));
    return out;
}

Bytes compressedItem (int frames)
{
    std::vector<float> signal;
    for (int k = 0; k < frames; ++k)
        signal.push_back (static_cast<float> (0.5 * std::sin (0.05 * k)));
    // The -1 is the loop start, which makes the item a one-shot; the initial shift keeps its
    // default of 4.
    return encodeCompressed ({ signal }, frames + frames / 2, -1).bytes;
}

std::vector<float> harmonicWave (const std::vector<double>& amplitudes)
{
    std::vector<float> wave (2048);
    for (std::size_t i = 0; i < wave.size(); ++i)
    {
        double x = 0.0;
        // Entry h drives harmonic h + 1, a whole number of cycles in 2048 samples, so the wave
        // repeats without a jump. Amplitudes { 0, 1 } give two cycles.
        for (std::size_t h = 0; h < amplitudes.size(); ++h)
            x += amplitudes[h] * std::sin (2.0 * std::numbers::pi * static_cast<double> ((h + 1) * i) / 2048.0);
        wave[i] = static_cast<float> (x);
    }
    return wave;
}

// The part keeps pointers to content and shared, so those members must stay declared before it:
// they are then built first and destroyed last.
VoiceRig::VoiceRig (float rate, std::int32_t zoneSetFlags, const Entries& extra)
    : sampleRate (rate), part (&content, nullptr, &shared, 1)
{
    BankWriter bank (contentKindSample);
    // This zone and its four silent frames only make the archive's zone set valid. The index given
    // here is replaced by the one the bank writer returns.
    ZoneListEntry first = zone (1, 60, 4);
    first.flags = zoneSetFlags;
    const int tiny = bank.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (4, 0)));
    first.sampleIndex = tiny;
    bank.addItem ("Strings", "", makeZoneList ({ first }));
    bank.addItem ("Legato2", "", makeZoneList ({ first }));
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("Banks", sampleBank, "Voices"), bank.build());
    for (const auto& [name, bytes] : extra)
        archive.addEntry (name, bytes);
    const auto path = folder.file ("Vantor.big").getFullPathName().toStdString();
    if (! archive.writeTo (path) || ! content.loadArchive (path, false))
        throw std::runtime_error ("test archive");

    part.setSampleRate (rate);
    set (PartParameterId::mute, 0.0f); // not muted
    set (PartParameterId::elementType, valueFor (MorrowElement::sampleKind, 15.9f)); // Sample part
    set (PartParameterId::kindBank, valueFor (sampleBank, 128.9f)); // bank
    set (PartParameterId::kindItem, valueFor (0, 128.9f)); // item
    set (storedIdOf (PartDispatchId::sampleFormant), 0.5f); // "Formant" 0
    set (storedIdOf (PartDispatchId::sampleVelocity), 0.5f); // formant velocity 0
    set (storedIdOf (PartDispatchId::velocityOffset), 0.5f); // "Vel Offs" 64
    set (storedIdOf (PartDispatchId::velocityScale), 0.5f); // "Vel Scale" 1
    set (PartParameterId::filterMode, 0.0f); // filter "Off"
    set (PartParameterId::outputLevel, std::sqrt (0.5f)); // output level 1.0
    // The handle is fetched anew on each pass, as it may be null at first. The pass limit turns a
    // load that never finishes into the exception below instead of a hang.
    for (int pass = 0; pass < 8 && (part.sampleHandle() == nullptr || part.sampleHandle()->load() == nullptr); ++pass)
    {
        bool more = false;
        int loaded = 0, pending = 0;
        content.loadStep (more, loaded, pending);
    }
    if (part.sampleHandle() == nullptr || part.sampleHandle()->load() == nullptr)
        throw std::runtime_error ("zone set not loaded");

    // The table is flat, so the global LFO adds no movement unless a test writes values. Write
    // them in place: resizing the vector would leave lfoTable pointing at freed memory.
    lfoValues.assign (4096, 0.0f);
    lfoTable.values = lfoValues.data();
    lfoTable.size = static_cast<int> (lfoValues.size());
    // The context holds addresses of this rig's members, so the rig must stay where it was built;
    // a copied or moved one would still point into the old object.
    context.link = &link;
    context.shared = &shared;
    context.firstPart = &part;
    context.basePitchOffset = &basePitchOffset;
    context.totalPitchOffset = &totalPitchOffset;
    context.globalLfo = &lfoTable;
    context.sampleRate = rate;
    context.samplePeriod = 1.0f / rate;
}

void VoiceRig::setZones (const std::vector<ZoneListEntry>& zoneEntries)
{
    // Assigning destroys the previous list, so set zones before the note that uses them.
    content.zones = makeBlock (makeZoneList (zoneEntries));
}

int VoiceRig::addSample (const Bytes& item)
{
    // Each block is owned through its own pointer, so blocks handed out earlier stay put when the
    // vector grows. The size after the push is the new sample's index, counted from 1.
    content.samples.push_back (makeBlock (item));
    return static_cast<int> (content.samples.size());
}

bool VoiceRig::play (int key, int velocity, int startDelay)
{
    // Counting up first gives each note a fresh serial, starting at 1, which the claim and the
    // start request must share.
    ++noteCounter;
    voice.claim (part, velocity, noteCounter, noteCounter);
    VoiceStartRequest request;
    request.serial = noteCounter;
    request.key = key;
    request.midiVelocity = velocity;
    // Maps MIDI velocity to about -1 to 1: 1 gives -1, 64 gives nearly 0 and 127 nearly 1. A part
    // that ignores velocity gets the centre, 0.
    request.velocity = part.settings().get (PartInt::receiveVelocity) != 0
                           ? static_cast<float> (velocity - 1) * 0.015873f - 1.0f
                           : 0.0f;
    request.startDelay = startDelay;
    request.unisonIndex = unisonIndex;
    return voice.start (part, context, request);
}

std::vector<float> VoiceRig::render (int frames, int block)
{
    std::vector<float> out (static_cast<std::size_t> (2 * frames), 0.0f);
    for (int at = 0; at < frames; at += block)
    {
        // The last block is cut to what remains: 300 frames in blocks of 128 render as 128, 128
        // and 44. The block size must be above zero, or the loop would not advance.
        const int n = std::min (block, frames - at);
        voice.render (out.data() + 2 * at, n);
    }
    return out;
}

bool VoiceRig::loadWaveItem()
{
    for (int pass = 0; pass < 8; ++pass)
    {
        if (part.waveHandle() != nullptr && part.waveHandle()->load() != nullptr)
            return true;
        bool more = false;
        int loaded = 0, pending = 0;
        content.loadStep (more, loaded, pending);
    }
    // The loop tests only before each step, so the result of the eighth step still has to be
    // looked at here.
    return part.waveHandle() != nullptr && part.waveHandle()->load() != nullptr;
}

std::vector<float> channel (const std::vector<float>& stereo, int which)
{
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t> (which); i < stereo.size(); i += 2)
        out.push_back (stereo[i]);
    return out;
}

double measureFrequency (const std::vector<float>& mono, double rate, int skip)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    // Starts at 1 or later because each step also reads the sample before it.
    for (std::size_t i = static_cast<std::size_t> (std::max (skip, 1)); i < mono.size(); ++i)
    {
        const double a = mono[i - 1], b = mono[i];
        if (a < 0.0 && b >= 0.0)
        {
            // Interpolates where the line between the two samples meets zero: -0.25 then 0.75
            // crosses a quarter of the way along. The test above keeps a below zero and b not, so
            // the divisor cannot be zero.
            const double t = static_cast<double> (i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    // The first crossing only opens the span, so at least two are needed. Ten further crossings
    // over 1000 frames at 44100 give 441 Hz. A wave that rises through zero more than once per
    // period reads too high.
    if (crossings == 0)
        return 0.0;
    return rate * crossings / (last - first);
}

float largestStep (const std::vector<float>& mono, int from, int to)
{
    return vantor::test::largestStep (mono.data(), from, std::min (to, static_cast<int> (mono.size())));
}

float peak (const std::vector<float>& mono, int from, int to)
{
    // A range that is empty after cutting reads as silence, 0.
    const int start = std::max (from, 0), end = std::min (to, static_cast<int> (mono.size()));
    return end > start ? vantor::test::peakOf (mono.data() + start, end - start) : 0.0f;
}
} // namespace voice_test
