#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceSampleLoops.h"

// The loop of `width` (four or eight) voices of one sample kind in vector lanes, chosen by the kind. Each
// source file that includes this compiles loops of its own (an unnamed namespace): the plain build, and the
// build for processors with wider vector instructions (VoiceSampleQuadWide.cpp).
namespace sample_render
{
namespace
{
// The kind's lane loop over n frames; false, having done nothing, for a kind that has none.
template <int width>
bool sampleQuadKindLoop (int kind, MorrowVoice* const* voices, float* bus, int n)
{
    using sample_reading::Format;
    constexpr auto never = Silent::never;
    switch (kind)
    {
        case voice_kind::compressedMono:
            sampleQuadLoop<Format::compressed, 1, true, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::compressedMonoLow:
            sampleQuadLoop<Format::compressed, 1, false, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::int16Mono:
            sampleQuadLoop<Format::int16, 1, true, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::floatMono:
            sampleQuadLoop<Format::float32, 1, true, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::int16Stereo4Pole:
            sampleQuadLoop<Format::int16, 2, true, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::int16Stereo:
            sampleQuadLoop<Format::int16, 2, false, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::floatStereo:
            sampleQuadLoop<Format::float32, 2, true, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::compressedStereo4Pole:
            sampleQuadLoop<Format::compressed, 2, true, never, true, width> (voices, bus, n);
            return true;
        case voice_kind::compressedStereo:
            sampleQuadLoop<Format::compressed, 2, false, Silent::skipFrame, true, width> (voices, bus, n);
            return true;
        case voice_kind::compressedStereoLean:
            sampleQuadLoop<Format::compressed, 2, false, Silent::skipFrameReleaseOnly, false, width> (voices, bus, n);
            return true;
        default: return false;
    }
}
} // namespace
} // namespace sample_render
