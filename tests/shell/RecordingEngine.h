#pragma once

#include "dsp/effects/EffectIds.h"
#include "engine/GlobalParameterId.h"
#include "shell/MorrowEngineAccess.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantor::test
{
// An engine that records what the instrument asks of it and answers from a small scripted state.
class RecordingEngine final : public MorrowEngineAccess
{
public:
    struct Call
    {
        std::string what; // "param", "control"
        int part;
        int id;
        float value;
    };

    int patchCount = 2;
    std::vector<std::string> patches { "EN00", "EN01" };
    std::vector<std::string> resident; // the patch of each slot
    std::string lastLoadedPatch; // the patch chosen to sound
    int loadCount = 0; // patches made resident
    int chooseCount = 0;
    float patchLevel = 0.8f;
    int releaseHeadroom = 0;
    int overrideProgramType = -1;
    std::vector<Call> calls;

    // Effect part per effect id, and the sample parts in engine order (non-muted).
    std::map<int, int> effectPartById { { EffectId::springReverb, 3 },
                                        { EffectId::nuDelay, 4 },
                                        { EffectId::parametricEq, 5 },
                                        { EffectId::timbre, 6 },
                                        { EffectId::quadChorus, 7 } };
    std::vector<int> sampleParts { 11, 12, 13, 14, 15, 16, 17 };
    // The tail each effect part answers, by part, and the tempo and floor it was last asked at.
    std::map<int, double> effectTailByPart;
    // A sound of its own that an effect part plays, by part: what it answers at a floor.
    std::map<int, std::function<OwnSoundTail (double floorDb)>> ownSoundByPart;
    double releaseTailSeconds = 0.0;
    mutable double tailAskedBpm = 0.0, tailAskedFloorDb = 0.0;

    int getPatchCount() const override { return patchCount; }

    int makePatchResident (const juce::String& name) override
    {
        const auto n = name.toStdString();
        if (std::find (patches.begin(), patches.end(), n) == patches.end())
            return -1;
        if (const auto found = std::find (resident.begin(), resident.end(), n); found != resident.end())
            return (int) (found - resident.begin());
        if (resident.size() >= 2)
            return -1;
        resident.push_back (n);
        ++loadCount;
        return (int) resident.size() - 1;
    }

    void chooseSoundingSlot (int slot) noexcept override
    {
        if (slot >= 0 && slot < (int) resident.size())
        {
            lastLoadedPatch = resident[(size_t) slot];
            ++chooseCount;
        }
    }

    void setParameter (int part, int id, float value) override { calls.push_back ({ "param", part, id, value }); }
    float getParameter (int part, int id) const override
    {
        return part == 0 && id == toInt (GlobalParameterId::masterLevel) ? patchLevel : 0.0f;
    }

    juce::String getParameterText (int part, int id, float value) const override
    {
        return juce::String::formatted ("p%d:%d=%.3f", part, id, (double) value);
    }

    double getReleaseTailSeconds (double, int) const override { return releaseTailSeconds; }
    double getEffectTailSeconds (int part, double bpm, double floorDb) const override
    {
        tailAskedBpm = bpm;
        tailAskedFloorDb = std::min (tailAskedFloorDb, floorDb);
        auto it = effectTailByPart.find (part);
        return it == effectTailByPart.end() ? 0.0 : it->second;
    }
    OwnSoundTail getEffectOwnSoundTail (int part, double floorDb) const override
    {
        auto it = ownSoundByPart.find (part);
        return it == ownSoundByPart.end() ? OwnSoundTail {} : it->second (floorDb);
    }

    void setControl (int id, float value) override { calls.push_back ({ "control", 0, id, value }); }
    juce::String getControlText (int id, float value) const override
    {
        return juce::String::formatted ("c%d=%.3f", id, (double) value);
    }

    int findFirstPart (int kind, int effectId, bool) const override
    {
        if (kind != 0)
            return -1;
        auto it = effectPartById.find (effectId);
        return it == effectPartById.end() ? -1 : it->second;
    }

    int findLastPart (int kind, int effectId, bool includeMuted) const override
    {
        if (kind == 2)
            return sampleParts.empty() ? -1 : sampleParts.back();
        return findFirstPart (kind, effectId, includeMuted);
    }

    int findPartFromEnd (int kind, int n, bool) const override
    {
        if (kind != 2 || n < 0 || n >= (int) sampleParts.size())
            return -1;
        return sampleParts[sampleParts.size() - 1 - (size_t) n];
    }

    void setOverrideProgramType (int type) override { overrideProgramType = type; }
    void setReleaseHeadroom (int voices) override { releaseHeadroom = voices; }

    // The last value sent for (what, part, id), or NaN when none was.
    float last (const std::string& what, int part, int id) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what && it->part == part && it->id == id)
                return it->value;
        return std::numeric_limits<float>::quiet_NaN();
    }
};
} // namespace vantor::test
