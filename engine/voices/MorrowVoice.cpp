#include "engine/voices/MorrowVoice.h"

namespace
{
void doNothing (MorrowVoice&, float*) {}
} // namespace

MorrowVoice::MorrowVoice()
{
    for (auto& slot : slots)
        slot.reset (&scratch);
    clipHook = eq1Hook = eq2Hook = &doNothing;
}

bool MorrowVoice::start (MorrowElement&, const VoiceStartContext&, const VoiceStartRequest&) { return false; }
void MorrowVoice::render (float*, int) {}
float MorrowVoice::updateControl() { return gainLeftStep; }
void MorrowVoice::advanceEnvelope (int, int, bool) {}
void MorrowVoice::release() {}
void MorrowVoice::releaseEnvelopes (int) {}
void MorrowVoice::kill() {}
void MorrowVoice::repitch (float, int, int, int) {}
void MorrowVoice::tickCountdowns() {}
void MorrowVoice::applySettings() {}
float MorrowVoice::evaluateModulationAmplitude() { return amplitude; }
float MorrowVoice::evaluateModulationTimbre (float startValue) { return startValue; }
void MorrowVoice::bindModulationSlot (int, VoiceEngineLink&) {}
const float* MorrowVoice::voiceSourceCell (int) noexcept { return &constantZero; }
float* MorrowVoice::destinationCell (int) noexcept { return &scratch; }
bool MorrowVoice::isSilentEnough() const noexcept { return state == voice_state::finished; }
bool MorrowVoice::isStoppedAndQuiet() const noexcept { return false; }
float MorrowVoice::fadeOutLevelForGain (float) noexcept { return 1.0f; }
