/*
 * Builds a patch's insert effects ahead of the rebuild and hands each one out once. Preparation
 * turns the image's values into a kind and an effect id, then stores the effect with the tempo and
 * rate it was given; taking one needs the id and those settings to match exactly.
 */
#include "engine/core/PreparedEffects.h"

#include "dsp/effects/MorFX.h"
#include "dsp/effects/MorFXFactory.h"
#include "engine/core/MorrowPatchImage.h"
#include "engine/parts/PartParameterMap.h"

namespace
{
constexpr int effectKind = 0; // the part kind whose item is the insert effect
constexpr int kindId = 1;

// A part value as the load applies it: outside 0..1 (NaN included) it becomes 1 above 0.5, else 0.
float loadedValue (const MorrowPatchImage& image, int record, int id) noexcept
{
    const float v = image.partValue (record, id);
    if (v >= 0.0f && v <= 1.0f)
        return v;
    return v > 0.5f ? 1.0f : 0.0f;
}
} // namespace

// Defined here, where MorFX is complete, because the header only declares it and the entries'
// unique_ptr must be able to delete it.
PreparedEffects::PreparedEffects() = default;
PreparedEffects::~PreparedEffects() = default;

void PreparedEffects::prepare (const MorrowPatchImage& image, float bpm, float beatsPerSample, float sampleRate)
{
    clear();
    const int records = image.partCount();
    for (int record = 0; record < records; ++record)
    {
        if (static_cast<int> (loadedValue (image, record, kindId) * 15.9f) != effectKind)
            continue;
        // Truncation maps 0..1 to ids 0..128: 0.5 gives 64 and 1 gives 128.
        const int id = static_cast<int> (loadedValue (image, record, toInt (PartParameterId::kindItem)) * 128.9f);
        std::unique_ptr<MorFX> effect (createMorFX (static_cast<unsigned int> (id), nullptr, 0, 0));
        if (effect == nullptr)
            continue;
        effect->setTempo (bpm, beatsPerSample);
        effect->setSampleRate (sampleRate);
        ready.push_back ({ id, bpm, beatsPerSample, sampleRate, std::move (effect) });
    }
}

std::unique_ptr<MorFX> PreparedEffects::take (int effectId, float bpm, float beatsPerSample, float sampleRate) noexcept
{
    // A taken entry stays in the list with a null effect, so two records with the same id each get
    // their own instance, and isEmpty() stays false until clear().
    for (auto& entry : ready)
        if (entry.effect != nullptr && entry.id == effectId && entry.bpm == bpm
            && entry.beatsPerSample == beatsPerSample && entry.sampleRate == sampleRate)
            return std::move (entry.effect);
    return nullptr;
}

void PreparedEffects::clear() noexcept
{
    ready.clear();
}
