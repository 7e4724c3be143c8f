#pragma once

#include "engine/parts/PartSettings.h"

// The block of engine values handed by address to every part and, through the parts, to their insert
// effects. Words written by one thread and read by another are relaxed atomics; the live key pitch is
// written and read on the audio thread only and stays a plain float so that effects can follow its address.
struct MorrowSharedState
{
    static constexpr int blendFamilies = 15;

    std::array<Relaxed<float>, blendFamilies> blendAmount {}; // words 0-14
    std::array<Relaxed<float>, blendFamilies> blendOffset {}; // words 15-29
    Relaxed<float> globalMono { 0.0f }; // word 30
    Relaxed<float> globalEco { 0.5f }; // word 31
    Relaxed<float> expressionGain { 1.0f }; // word 32
    Relaxed<float> beatRatio { 1.0f }; // word 33: 120 / bpm
    Relaxed<float> bpm { 120.0f }; // word 34
    Relaxed<float> beatsPerSample { 120.0f / 60.0f / 44100.0f }; // word 35
    Relaxed<float> lfoBlendGate { 0.0f }; // word 36
    Relaxed<float> keyTrackingGate { 0.0f }; // word 37
    float keyPitch = -10.0f; // word 38
    Relaxed<float> spare { 0.0f }; // word 39
    Relaxed<float> dynamics { 0.375f }; // word 40
    Relaxed<float> ensembleCode { 0.0f }; // word 41
    Relaxed<float> restartMarker { 0.0f }; // word 42
    Relaxed<float> controller130 { 0.5f }; // word 43
};
