/*
 * Turns plain values into the byte layouts of bank items and samples: zone records, sample data,
 * tuning offsets, wavetables and tone-wheel tables. Each builder appends fields in storage order
 * to a fresh buffer and returns it, so the order of the put calls is the format itself. The two
 * sample builders share one header, and the 16-bit tables go through the same rounding or byte
 * helpers. No state is kept between calls.
 */
#include "content/writer/ItemPayloads.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int wavetableWaves = 128;
constexpr int wavetableLevels = 11;
constexpr int frameValues = 8;
constexpr std::int32_t lastZoneKey = 0x7F7F0000;

void putI16 (Bytes& out, std::int16_t v)
{
    putU16 (out, static_cast<std::uint16_t> (v));
}

// The scale is symmetric: -1 gives -32767, so -32768 is not produced. Halves round away from zero,
// so 0.5 (16383.5) gives 16384.
std::int16_t toInt16 (float x)
{
    return static_cast<std::int16_t> (std::lround (std::clamp (x, -1.0f, 1.0f) * 32767.0f));
}

// Builds 16 bytes; `frames` counts sample frames, not single values, so 200 stereo values are 100
// frames.
Bytes sampleHeader (std::int32_t frames, std::int32_t rate, int channels, int format)
{
    Bytes out;
    putU32 (out, 0);
    putI32 (out, frames);
    putI32 (out, rate);
    out.push_back (static_cast<std::uint8_t> (channels));
    out.push_back (static_cast<std::uint8_t> (format));
    out.push_back (0);
    out.push_back (0);
    return out;
}
} // namespace

Bytes makeZoneList (const std::vector<ZoneListEntry>& zones)
{
    Bytes out;
    for (std::size_t i = 0; i < zones.size(); ++i)
    {
        const auto& zone = zones[i];
        // Note 60 with velocity 100 gives 0x3C640000. Clamping both to 127 keeps the sign bit
        // clear, so keys compare as plain integers, by note first and then by velocity.
        std::int32_t key = (std::clamp (zone.note, 0, 127) << 24) + (std::clamp (zone.velocity, 0, 127) << 16);
        if (i + 1 == zones.size())
            key = std::max (key, lastZoneKey);

        putI32 (out, key);
        // The low seven bits belong to the root note, so any low bits in the flags are dropped:
        // flags 0x200 with root 60 give 0x23C.
        putI32 (out, (zone.flags & ~0x7F) | (zone.rootNote & 0x7F));
        putI32 (out, zone.sampleIndex);
        putI32 (out, 0);
        putI32 (out, zone.endFrame);
        putI32 (out, zone.loopLength);
        putF32 (out, zone.fineTune);
        putF32 (out, zone.loopTune);
        putF32 (out, zone.panOffset);
        putF32 (out, zone.levelFactor);
        // Ten 4-byte fields and this padding make a record of 64 bytes.
        out.resize (out.size() + 24, 0);
    }
    return out;
}

Bytes makeSampleInt16 (int channels, int sampleRate, const std::vector<std::int16_t>& interleaved)
{
    // `channels` must not be zero, and the value count should be a multiple of it, as the division
    // drops a remainder. Empty input gives a header with 0 frames.
    Bytes out = sampleHeader (static_cast<std::int32_t> (interleaved.size() / static_cast<std::size_t> (channels)),
                              sampleRate, channels, 2);
    for (const auto v : interleaved)
        putI16 (out, v);
    return out;
}

Bytes makeSampleFloat (int channels, int sampleRate, const std::vector<float>& interleaved)
{
    Bytes out = sampleHeader (static_cast<std::int32_t> (interleaved.size() / static_cast<std::size_t> (channels)),
                              sampleRate, channels, 4);
    for (const auto v : interleaved)
        putF32 (out, v);
    return out;
}

Bytes makeTuningTable (const std::vector<float>& cents)
{
    Bytes out;
    putI32 (out, static_cast<std::int32_t> (cents.size()));
    for (const auto c : cents)
        putF32 (out, c);
    return out;
}

Bytes makeWavetable (const std::vector<std::vector<float>>& waves)
{
    Bytes out (8, 0);
    // Counts the guard sample too: 2049, 1025, 513 and so on down to 3 at the last level.
    int length = 2049;
    for (int level = 0; level < wavetableLevels; ++level)
    {
        const int stride = 1 << level;
        for (int w = 0; w < wavetableWaves; ++w)
        {
            const std::vector<float>* wave = w < static_cast<int> (waves.size()) ? &waves[static_cast<std::size_t> (w)]
                                                                                 : nullptr;
            // A missing or empty wave reads as silence, and a shorter one repeats: 512 samples run
            // four times through level 0.
            auto sampleAt = [wave] (int index)
            {
                if (wave == nullptr || wave->empty())
                    return 0.0f;
                return (*wave)[static_cast<std::size_t> (index) % wave->size()];
            };
            for (int j = 0; j < length - 1; ++j)
                putI16 (out, toInt16 (sampleAt (j * stride)));
            putI16 (out, toInt16 (sampleAt (0))); // guard sample
        }
        length = (length >> 1) + 1;
    }
    return out;
}

Bytes makeToneWheelTable (float tuning, const std::vector<std::vector<std::int16_t>>& wavesByNoteClass)
{
    constexpr int headerWords = 28;
    Bytes values;
    std::int32_t starts[12] = {};
    std::int32_t lengths[12] = {};
    int position = headerWords * 2; // in 16-bit units from the item start

    for (int k = 0; k < 12; ++k)
    {
        std::vector<std::int16_t> wave = k < static_cast<int> (wavesByNoteClass.size())
                                             ? wavesByNoteClass[static_cast<std::size_t> (k)]
                                             : std::vector<std::int16_t>();
        // Cuts to whole frames but keeps at least one: 20 values become 16, while 5 are padded
        // with zeros to 8. The guard frame below relies on those first 8 values.
        wave.resize (std::max<std::size_t> (frameValues, wave.size() - wave.size() % frameValues), 0);
        starts[k] = position;
        lengths[k] = static_cast<std::int32_t> (wave.size());
        for (const auto v : wave)
            putI16 (values, v);
        for (int j = 0; j < frameValues; ++j)
            putI16 (values, wave[static_cast<std::size_t> (j)]); // guard frame
        // The stored length leaves out the guard frame, but the next start must skip it: a first
        // wave of 16 values starts at 56 and the second at 80.
        position += lengths[k] + frameValues;
    }
    values.resize (values.size() + 2 * frameValues, 0); // room for the column offsets after the last wave

    Bytes out;
    putI32 (out, 0);
    putF32 (out, tuning);
    putI32 (out, 0);
    putI32 (out, 0);
    for (const auto s : starts)
        putI32 (out, s);
    for (const auto l : lengths)
        putI32 (out, l);
    out.insert (out.end(), values.begin(), values.end());
    return out;
}
