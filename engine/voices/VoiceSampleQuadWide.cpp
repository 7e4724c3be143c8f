// The lane loops of four and of eight sample voices built for processors with AVX2: the same operations in
// the same order as the plain build, so the same results to the bit (no fused multiply-adds), in fewer
// instructions (three-operand forms, blends, lane inserts and extracts), and eight voices in one 256-bit
// vector. VoiceSampleRender.cpp chooses a build once.
//
// Only this file's own loops (the unnamed namespaces of the sample-loop and lane-reader headers) are built
// for AVX2. Every header with inline functions of external linkage is included first, for the plain target,
// so that the linker can never keep an AVX2 copy of a shared inline function for code that runs on any
// processor.
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/SampleFormat.h"
#include "engine/voices/VoiceChain.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceSampleReading.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if VANTOR_WIDE_LANE_LOOPS
#pragma GCC push_options
#pragma GCC target("avx2")

#include "engine/voices/VoiceSampleQuadKinds.h"

namespace voice_detail
{
bool renderSampleLanesWide (int kind, int width, MorrowVoice* const* voices, float* bus, int n)
{
    const bool rendered = width == sample_reading::wideLaneCount
                              ? sample_render::sampleQuadKindLoop<sample_reading::wideLaneCount> (kind, voices, bus, n)
                              : sample_render::sampleQuadKindLoop<sample_reading::laneCount> (kind, voices, bus, n);
    // The 256-bit loops leave the vector registers' upper halves set, and the compiler does not clear them
    // on the way out of a function built for another target: the plain code that runs next would wait on
    // them at every vector instruction.
    __builtin_ia32_vzeroupper();
    return rendered;
}
} // namespace voice_detail

#pragma GCC pop_options
#endif
