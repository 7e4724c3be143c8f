// The loop of the stereo compressed kind under the legato program type: the reader with the legato
// crossfade, the glide's progress and the stereo narrowing.
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceChain.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceSampleFrame.h"
#include "engine/voices/VoiceSampleReading.h"

using sample_reading::Format;
using sample_reading::readFrame;
using sample_render::gainsSilent;
using voice_dsp::crossfadeFadeOut;
using voice_dsp::filterStep;

namespace voice_detail
{
// The bus is interleaved stereo, n frames long. A finished fade-out returns early and leaves the
// rest of the block as it was.
void renderCrossfade (MorrowVoice& v, float* __restrict bus, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (--v.tickCountdown < 0)
            v.updateControl();

        float frame[2];
        readFrame<Format::compressed, 2> (v, frame);
        v.lastSample = frame[0];

        // The rate may have either sign. At either end the progress is pinned and the rate zeroed,
        // so it stays there.
        v.notePitch.glideProgress += v.fade.glideRate;
        if (v.notePitch.glideProgress > 1.0f)
        {
            v.notePitch.glideProgress = 1.0f;
            v.fade.glideRate = 0.0f;
        }
        else if (v.notePitch.glideProgress < 0.0f)
        {
            v.notePitch.glideProgress = 0.0f;
            v.fade.glideRate = 0.0f;
        }

        v.fade.fadeLevel += v.fade.fadeRate;
        if (v.fade.fadeLevel < 0.0f)
        {
            v.reader.data = nullptr; // faded out: nothing more from this voice
            v.fade.fadeLevel = 0.0f;
            v.fade.fadeRate = 0.0f;
            return;
        }
        if (v.fade.fadeLevel > 1.0f)
        {
            v.fade.fadeLevel = 1.0f;
            v.fade.fadeRate = 0.0f;
        }
        // A rising fade is a line from the floor to 1: floor 0.2 and level 0.5 give 0.6. Any other
        // rate uses the fade-out curve, which is also 1 at level 1, so the switch when the rise
        // ends makes no jump.
        const float f = v.fade.fadeRate > 0.0f ? (1.0f - v.fade.fadeFloor) * v.fade.fadeLevel + v.fade.fadeFloor
                                               : crossfadeFadeOut (v.fade.fadeLevel);
        float left = frame[0] * f;
        float right = frame[1] * f;
        // Narrowing 0 keeps the image and 0.5 puts the mean on both sides; the sum of left and
        // right is unchanged either way.
        const float t = (right - left) * v.fade.narrowing;
        left += t;
        right -= t;

        // Reading, glide and fade have already advanced, so a silent voice stays in time while its
        // filter states stand still.
        if (gainsSilent (v))
        {
            v.tickCountdowns();
            continue;
        }

        const float f1 = v.f1, f2 = v.cutoff, f3 = v.f3, d = v.resonance;
        filterStep<false> (v.filter[0], left, f1, f2, f3, d);
        filterStep<false> (v.filter[1], right, f1, f2, f3, d);
        const float out[2] = { voice_chain::selected (v, v.outputLeft, left),
                               voice_chain::selected (v, v.outputRight, right) };
        voice_chain::addToBus (v, out, bus + 2 * i);
    }
}
} // namespace voice_detail
