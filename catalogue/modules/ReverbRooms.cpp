// "Reverb Medium" and "Reverb Small": two sizes of one stereo room. The halved pre-delay tap is the only
// input; per channel four all-pass diffusers with alternating signs (the first one's tap passes the tone
// pair) feed a ring of six all-pass pair stages, alternately from left and right. The wet signal is the
// diffused signal scaled by "Early" plus a fixed mix of the stage outputs.
#include "catalogue/modules/ModuleDescriptors.h"
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"
#include "catalogue/modules/ReverbHalls.h"

#include <type_traits>

namespace
{
using namespace reverb;

template <int PreDelayFloats>
using RoomState = StereoHallState<PreDelayFloats>;
static_assert (sizeof (RoomState<8192>) == 1343824);
// The 32768 bytes between the two sizes are exactly the 8192 extra pre-delay floats; the rest of
// the layout is the same.
static_assert (sizeof (RoomState<16384>) == 1376592);

// Each scale and offset pair maps a raw 0..1 control to scale * x + offset. The tables below are
// filled by position, so moving a field here without moving its value there would silently swap
// constants of the same type.
struct RoomConstants
{
    float preDelayScale;
    float densityScale;
    float densityOffset;
    float diffusionScale;
    float diffusionOffset;
    // The medium room's decay runs from 0.2 to 0.7 and applies to all stages alike. The small
    // room's runs from 1.0 to 1.6 and is a multiplier on stageDecays.
    float decayScale;
    float decayOffset;
    float stageDecays[6];
    float rightWeightOfStage0;
    // Entries 0 to 3 serve the left chain, 4 to 7 the right. diffuserChain reads a whole block of
    // taps before it writes, so a length must not fall below the 64 samples of a block, nor
    // outgrow the 4096-float line; the shortest here is 68.
    float diffuserLengths[8];
    float longLengths[6];
    // Entries 2k and 2k + 1 belong to stage k, so stage 0 of the small room uses 349.4 and 389.4.
    float shortLengths[12];
};

constexpr RoomConstants mediumRoom {
    1919.0f,
    0.25f,
    0.55f,
    0.25f,
    0.25f,
    0.5f,
    0.2f,
    { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    0.42f,
    { 88.99999f, 94.0f, 120.99999f, 147.0f, 75.0f, 92.0f, 131.0f, 151.0f },
    { 2432.7f, 2513.7f, 2801.7f, 3134.7f, 3323.7f, 3008.6997f },
    { 1095.7f, 1175.7f, 1151.7f, 1265.7f, 1295.7f, 1311.7f, 1371.7f, 1361.7f, 1459.7f, 1487.7001f, 1479.7001f,
      1493.7001f },
};

// The ring delays are roughly a third of the medium room's, yet the pre-delay reaches further: up
// to 4095 against 2047, hence the line of twice the size.
constexpr RoomConstants smallRoom {
    3967.0f,
    0.45f,
    0.35f,
    0.25f,
    0.32f,
    0.6f,
    1.0f,
    { 0.8f, 0.53682685f, 0.61973536f, 0.4613144f, 0.5158324f, 0.3901482f },
    0.32f,
    { 68.0f, 92.0f, 120.99999f, 107.0f, 75.0f, 101.0f, 123.0f, 120.99999f },
    { 847.69995f, 897.69995f, 879.69995f, 916.69995f, 902.69995f, 937.69995f },
    { 349.4f, 389.4f, 377.4f, 434.39996f, 449.4f, 457.4f, 487.4f, 482.4f, 531.39996f, 545.39996f, 541.4f, 548.39996f },
};

template <bool Medium>
struct ReverbRoom
{
    static constexpr int preDelayFloats = Medium ? 8192 : 16384;
    // The mask equals size minus one, which wraps an index correctly only while the size is a
    // power of two.
    static constexpr std::int32_t preDelayMask = preDelayFloats - 1;
    using State = RoomState<preDelayFloats>;
    static constexpr const char* name = Medium ? "Reverb Medium" : "Reverb Small";
    static constexpr int count = 8;
    static constexpr bool synced = false;
    // Both operands are lvalues of the same type, so this binds to the chosen table itself without
    // a copy, and the choice is fixed at compile time.
    static constexpr const RoomConstants& room = Medium ? mediumRoom : smallRoom;
    static const EffectModuleParameter* rows() { return reverbRoomParameters; }

    static void updateParameter (State& s, int index)
    {
        float& w = s.params.working[index];
        switch (index)
        {
            // The fixed 128 keeps the delay at one 64-frame block or more, which process needs
            // because it reads the line before writing it. The medium room thus spans 128 to 2047,
            // the small one 128 to 4095.
            case 1: w = room.preDelayScale * w + 128.0f; break;
            // "Early" never reaches zero: a raw 0 still gives 0.15.
            case 2: w = 0.85f * w + 0.15f; break;
            case 3: w = room.densityScale * w + room.densityOffset; break;
            case 4: w = room.diffusionScale * w + room.diffusionOffset; break;
            case 5: w = room.decayScale * w + room.decayOffset; break;
            case 6:
                // The position has to be computed first, since setLoCut takes the converted value
                // and not the raw control.
                w = loCutPosition (w);
                setLoCut (s.tone, w);
                break;
            case 7:
                w = hiCutPosition (w);
                setHiCut (s.tone, w);
                break;
            default: break;
        }
    }

    static void beforeParameters (State&) {}
    static void afterParameters (State& s) { reset (s); }

    static void reset (State& s)
    {
        clearFloats (s.preDelay, preDelayFloats);
        clearFloats (&s.diffusers[0][0], 8 * diffuserLineSize);
        clearFloats (&s.shortLines[0][0], 12 * shortLineSize);
        clearFloats (&s.longLines[0][0], 6 * longLineSize);
        s.preDelayIndex = s.diffuserIndex = s.shortIndex = s.longIndex = 0;
        for (int i = 0; i < 8; ++i)
            s.diffuserLengths[i] = room.diffuserLengths[i];
        for (int i = 0; i < 6; ++i)
            s.longLengths[i] = room.longLengths[i];
        for (int i = 0; i < 12; ++i)
            s.shortLengths[i] = room.shortLengths[i];
        // Filter and stage memories are cleared along with the lines; otherwise remnants of the
        // old signal would leak into the silent room. The tone sets are kept.
        s.loStates[0] = s.loStates[1] = s.hiStates[0] = s.hiStates[1] = 0.0f;
        for (auto& stage : s.stageStates)
            stage[0] = stage[1] = 0.0f;
        s.params.snap();
    }

    static void snap (State& s) { s.params.snap(); }

    // One channel's chain of four diffusers over p, in place; the first line's tap passes the tone pair.
    static void diffuse (State& s, int channel, float* p, float g)
    {
        diffuserChain (&s.diffusers[4 * channel], s.diffuserIndex, &s.diffuserLengths[4 * channel], p, g,
                       [&s, channel] (float* taps)
                       { cutFilterPair (s.tone, s.loStates[channel], s.hiStates[channel], taps); });
    }

    static void process (State& s, float* block)
    {
        const float c = moduleSmoothingCoefficient.load (std::memory_order_relaxed);
        const float s0 = s.params.smooth (0, c);
        const float* w = s.params.working;

        float left[frames];
        float right[frames];
        readStereoTaps (s.preDelay, preDelayMask, s.preDelayIndex, evenPreDelay (w[1]), left, right);
        for (int n = 0; n < frames; ++n)
        {
            left[n] = left[n] * 0.5f;
            right[n] = right[n] * 0.5f;
        }
        s.preDelayIndex = writeStereoBlock (s.preDelay, preDelayMask, s.preDelayIndex, block);

        diffuse (s, 0, left, w[3]);
        diffuse (s, 1, right, w[3]);
        // Moved only after both channels, which share this index.
        s.diffuserIndex = advanceMono (s.diffuserIndex, diffuserMask);

        float decays[6];
        // The medium room's stageDecays are all 1.0, so leaving out the product changes nothing.
        // In the small room a raw "Decay" of 0.5 gives 1.3, and stage 0 gets 1.3 * 0.8 = 1.04.
        for (int k = 0; k < 6; ++k)
            decays[k] = Medium ? w[5] : w[5] * room.stageDecays[k];
        float stages[6][frames];
        runPairRing (s, left, right, w[4], decays, stages);

        float wetL[frames];
        float wetR[frames];
        stereoHallMix (stages, left, right, w[2], room.rightWeightOfStage0, wetL, wetR);
        blendDryWet (block, wetL, wetR, s0);
    }
};
} // namespace

// Both rooms show the same rows, but equal settings give different working values: a raw density
// of 0 becomes 0.55 in the medium room and 0.35 in the small one.
const EffectModuleDescriptor reverbMediumModule = ModuleEntryPoints<ReverbRoom<true>>::descriptor (reverbRoomParameters,
                                                                                                   0, noModuleGroups);
const EffectModuleDescriptor reverbSmallModule = ModuleEntryPoints<ReverbRoom<false>>::descriptor (reverbRoomParameters,
                                                                                                   0, noModuleGroups);
