#pragma once

#include "dsp/common/OwnSoundTail.h"
#include "dsp/effects/EffectIds.h"
#include "engine/ContentBlock.h"
#include "engine/parts/EffectPartMask.h"
#include "engine/parts/KeyCoverageVersion.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/parts/PartModSlots.h"
#include "engine/parts/PartSettings.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class MorFX;
class MorrowContent;
class QZH;
struct PartParameterRow;
struct ZoneRecord;

// One layer of the engine's patch: 256 normalised parameters, the settings cooked from them that voices
// and the mix read, the part's content items, two quick-edit knobs and, for an Effect part, its insert
// effect.
//
// Threads: parameters are set from whichever thread sets the instrument's parameters (message thread,
// host automation, state restore, the controller map on the audio thread). Every word that another
// thread reads is a relaxed atomic; the settings version and the modulation-slot version are published
// with release stores after the settings they announce, and the insert effect pointer is published fully
// configured.
class MorrowElement
{
public:
    static constexpr int parameterCount = 256;
    static constexpr int noItem = 128;
    static constexpr int neutralEffectId = EffectId::noop;

    enum Kind : int
    {
        effectKind = 0,
        drawbarKind,
        sampleKind,
        wavetableKind,
        fmKind,
        analogKind,
        modelKind
    };

    using EffectFactory = MorFX* (*) (unsigned int id, char* nameOut, std::size_t nameCapacity, int tag);

    MorrowElement (MorrowContent* content, QZH* engine, MorrowSharedState* shared, int partTag);
    virtual ~MorrowElement();

    MorrowElement (const MorrowElement&) = delete;
    MorrowElement& operator= (const MorrowElement&) = delete;

    void setSampleRate (float rate);
    void setParameter (int id, float value);
    float getParameter (int id) const noexcept;
    void setParameter (PartParameterId id, float value) { setParameter (toInt (id), value); }
    float getParameter (PartParameterId id) const noexcept { return getParameter (toInt (id)); }
    // The level cooked again at the expression gain the shared state now holds, as setting "Output Level" to the
    // value it holds does, without the way through the parameter table (expression moves every part's level);
    // nothing for an Effect part.
    void followExpression();

    // Texts (caller's buffer, always terminated and cut at capacity).
    void getParameterName (int id, char* buffer, std::size_t capacity) const;
    void getParameterText (int id, char* buffer, std::size_t capacity, float value) const;
    // Any thread. How long the part's effect rings on after its input stops (see MorFXParameters::tailSeconds);
    // 0 without an effect.
    double getEffectTailSeconds (double bpm, double floorDb) const noexcept;
    // Any thread. How long a sound of the effect's own stays above `floorDb` dBFS once its input has fallen below
    // its gate (see MorFXParameters::ownSoundTail); none without an effect.
    OwnSoundTail getEffectOwnSoundTail (double floorDb) const noexcept;
    // Any thread. How long the part's voices ring on after their keys are up, from full scale until they stay
    // below `floorDb` dBFS, for keys from `lowestKey` up: its release, lengthened as its key tracking and
    // velocity lengthen it for the keys it plays. 0 for an Effect part or a part that plays no key.
    double getReleaseTailSeconds (double floorDb, int lowestKey) const noexcept;
    void getKnobDestinationText (int knobId, int slot, char* buffer, std::size_t capacity, float knobValue) const;

    void reapplyMonoMode (int n);
    void setVoiceLimit (float value);
    void setProgramType (int type) noexcept { programType.store (type); }
    int getProgramType() const noexcept { return programType.load(); }

    // Links made by the engine: the part whose parameters this part's knobs bend, and the (up to two)
    // parts whose knobs bend this part's parameters.
    void setLinks (MorrowElement* redirect, MorrowElement* firstLinked, MorrowElement* secondLinked) noexcept;
    // The engine's mask of Effect parts, where this part (number `index`, 0-based) keeps its bit; set by the
    // engine before any other thread sees the part.
    void attachEffectMask (EffectPartMask* mask, int index) noexcept;
    // The engine's word that moves with every part's coverage stamp; set before any other thread sees the part.
    void attachCoverageVersion (KeyCoverageVersion* version) noexcept { coverageVersion = version; }

    // A packed reference names an item when its bank and item bytes are both below 128.
    static constexpr bool namesItem (int key) noexcept { return ((key >> 8) & 0xFF) < noItem && (key & 0xFF) < noItem; }

    float knobValue (int mode, float value) const noexcept;
    float applyKnobModulation (int bits, float value) const noexcept;

    // Loads the item of newKey (when it names one) and hands the item of oldKey (when it names one) to
    // the engine for release; returns the new item's handle or null.
    ContentHandle* changeContentItem (int contentKind, int newKey, int oldKey);
    // The same for the sample reference, in the order that keeps a voice's content key true to what it
    // plays: the new item is loaded, the new reference published, and only then the old item released.
    void changeSampleReference (int newKey);
    // The same for the wave reference, whose items are of `contentKind` (drawbar or wavetable).
    void changeWaveReference (int contentKind, int newKey);

    // Read side (voices, mix, note preparation).
    const PartSettings& settings() const noexcept { return cooked; }
    int kind() const noexcept { return cooked.get (PartInt::kind); }
    std::int32_t settingsVersion() const noexcept { return settingsCounter.load (std::memory_order_acquire); }
    std::int32_t modSlotVersion() const noexcept { return modSlotCounter.load (std::memory_order_acquire); }
    int modSlotCount() const noexcept { return slotCount.load(); }
    PartModSlotSettings modSlotSettings (int slot) const noexcept;
    PartModSlotCompiled modSlotCompiled (int slot) const noexcept;
    std::uint16_t keyRangeGain (int key) const noexcept;
    std::uint16_t velocityRangeGain (int velocity) const noexcept;
    int knobDestination (int slot) const noexcept;
    // The insert effect the mix runs, read inside an audio block (see AudioBlockClock).
    MorFX* insertEffect() const noexcept { return effect.load (std::memory_order_seq_cst); }
    int effectId() const noexcept { return currentEffectId.load(); }
    int sampleReference() const noexcept { return sampleRef.load(); }
    // The sample reference the last selectSampleZone used (audio thread; overwritten by the next one).
    int selectedSampleReference() const noexcept { return selectedSampleRef; }
    int waveReference() const noexcept { return waveRef.load(); }
    // The wave reference the last bindWaveSource used (audio thread; overwritten by the next one).
    int selectedWaveReference() const noexcept { return selectedWaveRef; }
    ContentHandle* sampleHandle() const noexcept { return sampleItem.load (std::memory_order_acquire); }
    ContentHandle* waveHandle() const noexcept { return waveItem.load (std::memory_order_acquire); }
    float sampleRate() const noexcept { return rate.load(); }
    float samplePeriod() const noexcept { return period.load(); }
    float controlPeriod() const noexcept { return tickPeriod.load(); }
    float controlRate() const noexcept { return tickRate.load(); }
    float basePitch() const noexcept { return pitchBase.load(); }
    float smoothingCoefficient() const noexcept { return smoothing.load(); }
    int partTag() const noexcept { return tag; }

    // Which keys the part plays and at which octave: the stamp moves (release) after the mute, the kind, the
    // key-range table or the octave changed. The notes (0-127, transposed) the part plays are those of the
    // key-range table, none while it is muted or an Effect part.
    std::uint32_t coverageStamp() const noexcept { return coverageCounter.load (std::memory_order_acquire); }
    CoveredNotes coveredNotes() const noexcept;

    // Note preparation (audio thread). The note's weight (key gain x velocity gain, 0 when the part does
    // not play it); flags: bit 0 the patch-wide note count before this note is odd, bit 1 mod wheel up,
    // bit 2 sustain down; fullVelocity replaces the velocity gain by 10000.
    int prepareTrigger (int note, int velocity, int flags, int fullVelocity, std::uint8_t ignored = 0);
    // The sample-zone choice alone, for a note (0-127) whose key gain is not 0; true when a zone and its
    // sample were found (left in currentZone / currentItem).
    bool selectSampleZone (int note, int velocity);
    // The layer velocity of the articulation modes that choose velocity layers (model1Layers, model2Layers).
    int velocityLayer (int velocity) const;
    // Current item = the wave reference's item, both from one reading of the reference; false only for a
    // Drawbar part without one.
    bool bindWaveSource();

    // The choice of the last preparation (audio thread; overwritten by the next one).
    const ContentBlock* currentZoneSet() const noexcept { return zoneSet; }
    const ZoneRecord* currentZone() const noexcept { return zone; }
    const ContentBlock* currentItem() const noexcept { return item; }
    int drumFlag() const noexcept { return drum; }
    int triggerCount() const noexcept { return triggerCounter; }

    // The part's last pitch, where a gliding voice starts (audio thread: voices, the engine's
    // portamento controller and its mono stacks).
    float glideStartPitch() const noexcept { return lastPitch; }
    void setGlideStartPitch (float pitch) noexcept { lastPitch = pitch; }

    // Replaces the maker of insert effects (tests observe the effects a part configures).
    void setEffectFactory (EffectFactory factory) noexcept { makeEffect = factory; }

private:
    struct ModSlotWords
    {
        // The settings as stored (the Src, Mod, Param, Dest and Depth ids cooked)...
        Relaxed<std::int32_t> source, modifier;
        Relaxed<float> parameter;
        Relaxed<std::int32_t> destination;
        Relaxed<float> depth;
        // ...and the words compiled from them each time one changes (S+H binds another source than the
        // stored one, so the compiled source is a word of its own).
        Relaxed<std::int32_t> compiledSource;
        Relaxed<float> amount, depthFactor, initialState;
        Relaxed<std::int32_t> kind;
    };

    void setRateBlock (float newRate);
    void reapply (int id);
    void reapplyOn (MorrowElement& part, int id);
    // Keep this part's bits in the engine's walk mask equal to its kind, its effect and its output mode.
    void publishKindBit() noexcept;
    void publishEffectBit() noexcept;
    void publishOutputBit() noexcept;
    // Tells the audio side that what the walk reads of this part changed.
    void publishWalkChange() noexcept
    {
        if (effectMask != nullptr)
            effectMask->noteWalkChange();
    }
    void bumpSettingsVersion() noexcept { settingsCounter.fetch_add (1, std::memory_order_release); }
    void noteCoverageChange() noexcept
    {
        coverageCounter.fetch_add (1, std::memory_order_release);
        if (coverageVersion != nullptr)
            coverageVersion->noteChange();
    }
    // Sets a cooked switch that decides which keys the part plays; the coverage stamp moves when it changed.
    void setCoverageSwitch (PartInt which, int value) noexcept
    {
        if (cooked.get (which) == value)
            return;
        cooked.set (which, value);
        noteCoverageChange();
    }

    // A folded parameter id's value as the knobs of this part and of its linked parts bend it.
    float bentByKnobs (int id, float value) const noexcept;
    // Cooking (MorrowElementCooking.cpp).
    void cook (int dispatchId, int id, float m);
    void cookLevel (float m);
    void cookRow (const PartParameterRow& row, float m);
    void cookSpecial (int dispatchId, int id, float m);
    void cookCommonSpecial (int id, float m);
    void cookKindSpecial (int dispatchId, int id, float m);
    void changeKind (float m);
    void changeEco (float m);
    void setKnobDestination (int slot, float m);
    void reapplyKnobDestinations (int firstSlot);
    float blend (int family, float x) const noexcept;
    float timeCurve (float x) const noexcept;
    void updatePitchOffset();
    void rebuildRangeTable (bool velocity);
    void setSampleBankOrItem (bool bank, float m);
    void setWaveByte (int contentKind, bool bank, float m);
    void setAnalogWavetable (float m);
    int selectSampleWave (float m) const noexcept;
    void exchangeEffect (float m);

    // Modulation slots (MorrowElementModSlots.cpp).
    void setModSlotParameter (int id, float m);
    void compileModSlot (int slot);

    // Texts (MorrowElementTexts.cpp).
    void writeName (int id, char* buffer, std::size_t capacity) const;

    MorrowContent* const content;
    QZH* const engine;
    MorrowSharedState* const shared;
    const int tag;
    EffectFactory makeEffect;

    Relaxed<float> rate { 44100.0f }, period { 1.0f / 44100.0f }, tickPeriod { 32.0f / 44100.0f },
        tickRate { 44100.0f / 32.0f }, pitchBase { 0.0f }, smoothing { 100.0f / 44100.0f };

    std::array<Relaxed<float>, parameterCount> stored {};
    PartSettings cooked;
    std::array<Relaxed<std::int32_t>, 4> knobDestinations {};
    std::array<Relaxed<std::uint8_t>, parameterCount> knobMap {};
    std::array<Relaxed<std::uint16_t>, 128> keyRange {};
    std::array<Relaxed<std::uint16_t>, 128> velocityRange {};

    std::atomic<std::int32_t> settingsCounter { 0 };
    std::atomic<std::int32_t> modSlotCounter { 0 };
    std::atomic<std::uint32_t> coverageCounter { 0 };
    KeyCoverageVersion* coverageVersion = nullptr;
    Relaxed<std::int32_t> slotCount { 0 };
    std::array<ModSlotWords, partModSlotCount> slots {};

    // Sequentially consistent: note preparation reads the sample reference once and derives the item
    // from it, and a release waits for every audio block that began before it (AudioBlockClock).
    std::atomic<std::int32_t> sampleRef { noItem };
    std::atomic<std::int32_t> waveRef { noItem }; // the same for the wave reference
    std::atomic<ContentHandle*> sampleItem { nullptr }, waveItem { nullptr };

    std::atomic<MorFX*> effect { nullptr };
    Relaxed<std::int32_t> currentEffectId { neutralEffectId };

    std::atomic<MorrowElement*> redirectPart { nullptr }, firstLinkedPart { nullptr }, secondLinkedPart { nullptr };
    Relaxed<std::int32_t> programType { 0 };
    EffectPartMask* effectMask = nullptr;
    int effectMaskIndex = -1;

    // Note preparation scratch (audio thread only).
    int triggerCounter = 0;
    const ContentBlock* zoneSet = nullptr;
    int selectedSampleRef = noItem;
    int selectedWaveRef = noItem;
    const ZoneRecord* zone = nullptr;
    const ContentBlock* item = nullptr;
    int drum = 0;
    float lastPitch = 0.0f;
};
