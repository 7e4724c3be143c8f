#pragma once

// The loudness contribution of one voice that voice stealing compares:
// `voiceState` 3 is finished (0), 2 released (level x 0.1 x weight), 1 (level x 0.5 x weight); any other
// state counts as full weight while the key is held or sustained, else level x 0.5 x weight.
float voiceLoudnessContribution (int voiceState, float ampEnvelopeLevel, float slotWeight, int keyState);

// The estimate of a voice: its contribution, at most 1.
float voiceLoudnessEstimate (float contribution);

// The slot's weight decays by this factor at every refresh.
constexpr float voiceLoudnessDecay = 0.999f;
