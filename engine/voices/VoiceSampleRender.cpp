// The sample render kinds: each kind's loop for one voice, two voices, or four (or eight) in vector lanes, one loop per
// combination of data format, channel count, filter depth and silent-frame rule.
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceSampleLoops.h"
#include "engine/voices/VoiceSampleQuadKinds.h"

#include <atomic>

using sample_reading::Format;
using sample_reading::laneCount;
using sample_reading::wideLaneCount;
using sample_render::sampleLoop;
using sample_render::samplePairLoop;
using sample_render::Silent;

namespace
{
// Whether the processor runs the wide build of the lane loops: asked once, when the library loads.
bool processorRunsWideLanes() noexcept
{
#if VANTOR_WIDE_LANE_LOOPS
    __builtin_cpu_init(); // may run before the C library's own start-up has
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}
const bool wideLanesAvailable = processorRunsWideLanes();
std::atomic<bool> wideLanesChosen { wideLanesAvailable };
} // namespace

namespace voice_detail
{
void renderSample (MorrowVoice& v, float* bus, int n)
{
    // 4. Nothing to play: no content was found for the note, or a legato crossfade has faded this voice
    // out. The envelope would never run without data, so the voice ends here and is retired after the block.
    if (v.reader.data == nullptr)
    {
        v.state = voice_state::finished;
        v.envelopes.ampEnv.level = 0.0f;
        return;
    }

    switch (v.renderKind)
    {
        case voice_kind::compressedMono:
            sampleLoop<Format::compressed, 1, true, Silent::never, true> (v, bus, n);
            break;
        case voice_kind::compressedMonoLow:
            sampleLoop<Format::compressed, 1, false, Silent::never, true> (v, bus, n);
            break;
        case voice_kind::int16Mono: sampleLoop<Format::int16, 1, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::floatMono: sampleLoop<Format::float32, 1, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::compressedStereo4Pole:
            sampleLoop<Format::compressed, 2, true, Silent::never, true> (v, bus, n);
            break;
        case voice_kind::compressedStereo:
            if (v.links.crossfadeVariant)
                renderCrossfade (v, bus, n);
            else
                sampleLoop<Format::compressed, 2, false, Silent::skipFrame, true> (v, bus, n);
            break;
        case voice_kind::int16Stereo4Pole: sampleLoop<Format::int16, 2, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::int16Stereo: sampleLoop<Format::int16, 2, false, Silent::never, true> (v, bus, n); break;
        case voice_kind::floatStereo: sampleLoop<Format::float32, 2, true, Silent::never, true> (v, bus, n); break;
        case voice_kind::compressedStereoLean:
            sampleLoop<Format::compressed, 2, false, Silent::skipFrameReleaseOnly, false> (v, bus, n);
            break;
        default: break;
    }
}

bool renderSamplePair (MorrowVoice& first, MorrowVoice& second, float* bus, int n)
{
    // A voice with an active processing hook takes the full path every frame: it runs on its own.
    if (first.renderKind != second.renderKind || first.reader.data == nullptr || second.reader.data == nullptr
        || first.hooksActive || second.hooksActive)
        return false;
    switch (first.renderKind)
    {
        case voice_kind::compressedMono:
            samplePairLoop<Format::compressed, 1, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::compressedMonoLow:
            samplePairLoop<Format::compressed, 1, false, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::int16Mono:
            samplePairLoop<Format::int16, 1, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::floatMono:
            samplePairLoop<Format::float32, 1, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::compressedStereo4Pole:
            samplePairLoop<Format::compressed, 2, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::int16Stereo4Pole:
            samplePairLoop<Format::int16, 2, true, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::int16Stereo:
            samplePairLoop<Format::int16, 2, false, Silent::never, true> (first, second, bus, n);
            return true;
        case voice_kind::floatStereo:
            samplePairLoop<Format::float32, 2, true, Silent::never, true> (first, second, bus, n);
            return true;
        default: return false; // the kinds with the silent-frame rule or the crossfade run one by one
    }
}

namespace
{
// Whether `count` voices can run one lane loop: one sample kind, something to play, no processing hook
// and no crossfade.
bool shareLaneLoop (MorrowVoice* const* voices, int count) noexcept
{
    const int kind = voices[0]->renderKind;
    for (int k = 0; k < count; ++k)
        if (voices[k]->renderKind != kind || voices[k]->reader.data == nullptr || voices[k]->hooksActive
            || voices[k]->links.crossfadeVariant)
            return false;
    return true;
}
} // namespace

bool renderSampleQuad (MorrowVoice* const* voices, float* bus, int n)
{
    if (! shareLaneLoop (voices, laneCount))
        return false;
    const int kind = voices[0]->renderKind;
#if VANTOR_WIDE_LANE_LOOPS
    if (wideLanesChosen.load (std::memory_order_relaxed))
        return renderSampleLanesWide (kind, laneCount, voices, bus, n);
#endif
    return sample_render::sampleQuadKindLoop<laneCount> (kind, voices, bus, n);
}

bool renderSampleOctet ([[maybe_unused]] MorrowVoice* const* voices, [[maybe_unused]] float* bus, [[maybe_unused]] int n)
{
#if VANTOR_WIDE_LANE_LOOPS
    if (wideLanesChosen.load (std::memory_order_relaxed) && shareLaneLoop (voices, wideLaneCount))
        return renderSampleLanesWide (voices[0]->renderKind, wideLaneCount, voices, bus, n);
#endif
    return false;
}

bool wideLaneLoopsAvailable() noexcept
{
    return wideLanesAvailable;
}

void chooseWideLaneLoops (bool wide) noexcept
{
    wideLanesChosen.store (wide && wideLanesAvailable, std::memory_order_relaxed);
}
} // namespace voice_detail
