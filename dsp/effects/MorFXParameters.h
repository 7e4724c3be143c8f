#pragma once

#include "dsp/common/OwnSoundTail.h"
#include "dsp/common/StoredValueText.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// The parameter side of an insert effect, beside its sound (`MorFX`): twelve normalised values, each with a kind
// that fixes its default name, display text, parsing and switch flag, and the table an effect declares them in
// once. Names, texts, parsing, switches and steps are answered here and nowhere in the sound's base.
//
// Threads: `setParameter` may run on any thread while the effect renders on the audio thread. It only stores
// the new value in an atomic word and marks it pending; the sound side takes the marks at the start of its
// next block (`takePendingParameters`) and cooks the values it marks.
class MorFXParameters
{
public:
    static constexpr int numParameters = 12;
    // Text buffers handed to the text operations hold at least this many bytes.
    static constexpr std::size_t textCapacity = 32;

    enum ParameterKind : std::int32_t
    {
        kindPercent = 0,
        kindMix = 1,
        kindSync = 2,
        kindRate = 3,
        kindDepth = 4,
        kindDelay = 5,
        kindGain = 6,
        kindFeedback = 7,
        kindPhase = 8,
        kindHfDamp = 9,
    };

    // How the value of a parameter reads as text and back, where its kind's text does not say it: the text of a
    // value (0..1), and the value a text reads back as (NaN where the text says nothing the law knows: the stored
    // value then stands). Either may be null: the kind's text, or reading, then stands (or the effect's own text,
    // where it writes one).
    struct TextLaw
    {
        void (*write) (char* text, std::size_t capacity, float value);
        float (*read) (const char* text);
    };

    // The kinds and defaults of the twelve parameters, the effect's name, its parameters' names and the text laws
    // of those its kind does not show, as an effect declares them once. A missing name (null) is the base name of
    // the parameter's kind (nothing for the effect's own); a missing law, the kind's text.
    struct ParameterTable
    {
        std::int32_t kinds[numParameters];
        float defaults[numParameters];
        const char* name = nullptr;
        const char* names[numParameters] = {};
        const TextLaw* texts[numParameters] = {};
        // Bit i: parameter i reads a typed text back through the text it shows (see ShownTextReading.h).
        std::uint32_t readThroughShownText = 0;
    };

    struct IndexedLaw
    {
        int index;
        const TextLaw* law;
    };

    // `table` with the effect's name and its parameters' names (from parameter 0 on).
    static constexpr ParameterTable withNames (ParameterTable table, const char* name,
                                               std::initializer_list<const char*> names) noexcept
    {
        table.name = name;
        int i = 0;
        for (const char* n : names)
            if (i < numParameters)
                table.names[i++] = n;
        return table;
    }

    // `table` with the text laws of some of its parameters.
    static constexpr ParameterTable withTexts (ParameterTable table, std::initializer_list<IndexedLaw> laws) noexcept
    {
        for (const IndexedLaw& entry : laws)
            if (entry.index >= 0 && entry.index < numParameters)
                table.texts[entry.index] = entry.law;
        return table;
    }

    // One bit for each of the parameters at `indices`.
    static constexpr std::uint32_t parameterBits (std::initializer_list<int> indices) noexcept
    {
        std::uint32_t bits = 0;
        for (int index : indices)
            if (index >= 0 && index < numParameters)
                bits |= 1u << index;
        return bits;
    }

    // `table` with the parameters at `indices` reading typed texts back through the texts they show.
    static constexpr ParameterTable readingShownTexts (ParameterTable table, std::initializer_list<int> indices) noexcept
    {
        table.readThroughShownText |= parameterBits (indices);
        return table;
    }

    // The table most effects start from: Mix, a percentage, Rate and Depth (the rest percentages), at half,
    // nothing, half and half (the rest at nothing), with the effect's name and its parameters' names.
    static constexpr ParameterTable mixRateDepthTable (const char* name = nullptr,
                                                       std::initializer_list<const char*> names = {}) noexcept
    {
        return withNames ({ { kindMix, kindPercent, kindRate, kindDepth }, { 0.5f, 0.0f, 0.5f, 0.5f } }, name, names);
    }

    // The same with a Sync switch (off) in place of the percentage.
    static constexpr ParameterTable mixSyncRateDepthTable (const char* name = nullptr,
                                                           std::initializer_list<const char*> names = {}) noexcept
    {
        return withNames ({ { kindMix, kindSync, kindRate, kindDepth }, { 0.5f, 0.0f, 0.5f, 0.5f } }, name, names);
    }

    MorFXParameters();
    explicit MorFXParameters (const ParameterTable& table);
    virtual ~MorFXParameters();

    // The parameter index that names the effect itself.
    static constexpr int effectNameIndex = -1;

    // Any thread. A value inside 0..1, as the instrument's entries clean every value (see UnitValue.h): the effect
    // trusts it.
    virtual void setParameter (int index, float value);
    virtual float getParameter (int index) const;
    // Index `effectNameIndex` (-1) names the effect itself. The names of the effect's table, unless an effect names its parameters
    // by their state.
    virtual void getParameterName (int index, char* text, std::size_t capacity) const;
    // A value of exactly `storedValueMarker` (-1) shows the stored value. The text law of the effect's table, else the kind's text, unless
    // an effect writes its own.
    virtual void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const;
    // The effect's own name, and the text of a parameter's stored value.
    void getEffectName (char* text, std::size_t capacity) const { getParameterName (effectNameIndex, text, capacity); }
    void getStoredDisplay (int index, char* text, std::size_t capacity) const
    {
        getParameterDisplay (index, text, capacity, storedValueMarker);
    }
    virtual bool isSwitch (int index) const;
    // The value a typed text reads as: by the parameter's text law or its kind, or through the text the parameter
    // shows where its table says so (nonsense then keeps the stored value).
    virtual float parseParameterText (int index, const char* text) const;
    virtual int getNumSteps (int index) const;
    virtual bool isParameterUsed (int index) const;
    // Any thread. Seconds the effect rings on at its stored settings (and `bpm`, for synced times) after a
    // full-scale input has stopped, until what follows its input's level stays below `floorDb` dBFS; infinity
    // when it rings for ever. 0 for effects with no measured tail law: those in the instrument's sections all
    // have one. A sound of the effect's own, at a level of its own, is told by `ownSoundTail`.
    virtual double tailSeconds (double bpm, double floorDb) const noexcept;
    // Any thread. How long a sound of the effect's own (one that does not follow its input's level) stays above
    // `floorDb` dBFS once its input has fallen below the gate it keeps it going at; none by default.
    virtual OwnSoundTail ownSoundTail (double floorDb) const noexcept;

protected:
    // The marks of what changed since they were last taken: bit i for parameter i, and the bits from
    // `firstOwnMark` up for the sound side's own changes (`markPending`), so that one plain read of one word
    // tells a block whether anything at all waits.
    static constexpr int firstOwnMark = numParameters;
    static constexpr std::uint32_t parameterMarks = (1u << numParameters) - 1;
    bool anythingPending() const noexcept { return pendingParameters.load (std::memory_order_relaxed) != 0; }
    // Takes every mark (the caller knows something is marked: see anythingPending).
    std::uint32_t takePendingMarks() noexcept { return pendingParameters.exchange (0, std::memory_order_acquire); }
    // Any thread: marks one of the sound side's own changes, after the value it announces was stored.
    void markPending (std::uint32_t ownMark) noexcept
    {
        pendingParameters.fetch_or (ownMark, std::memory_order_release);
    }

    // The value a display of `value` shows: the stored value when it asks for that.
    float displayedValue (int index, float value) const
    {
        return asksForStoredValue (value) ? getParameter (index) : value;
    }

    float storedValue (int index) const noexcept
    {
        return isValidIndex (index) ? parameterValues[index].load (std::memory_order_relaxed) : 0.0f;
    }

    // The shared display law: the display of the value by its text law or its kind (-1 standing for the stored
    // value).
    void formatParameterDisplay (int index, char* text, std::size_t capacity, float value) const;
    ParameterKind kindOf (int index) const noexcept;
    static bool isValidIndex (int index) noexcept { return index >= 0 && index < numParameters; }

    std::int32_t parameterKinds[numParameters] = { kindMix, kindSync, kindRate, kindDepth };
    std::atomic<float> parameterValues[numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f,
                                                          0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const char* tableName = nullptr;
    const char* tableNames[numParameters] = {};
    const TextLaw* tableTexts[numParameters] = {};
    // Bit i: parameter i reads typed texts back through its shown text.
    std::uint32_t readThroughShownText = 0;

private:
    std::atomic<std::uint32_t> pendingParameters { 0 };
};
