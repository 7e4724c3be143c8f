/*
 * Builds a table of 72 rows from a compact list of ids and type numbers instead of writing every
 * row out. tables() first makes the label strings, then the rows that point into them, and finally
 * the table that points at the rows; this order matters because each stage keeps addresses from
 * the one before. The sign of a type number decides whether a row uses a type from this section or
 * one shared by the effects. The group at the end gives access to both lists.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <array>
#include <string>

// Distortion section of the lo-fi effect family: three tube stages with their filters, and the master stage.
namespace Halden::T4M::catalogue
{
namespace distortionMods
{
namespace
{
// The list at the end holds the addresses of this object's own members. A copy would still point
// into the original, so the object has to stay where it was built for as long as rows refer to it.
struct Types
{
    // The exponential types take their range first and the format last, while the other numeric
    // types here start with the format.
    qdParameterTypeExp dcFrequency { 5.0f, 100.0f, "Hz", "%.0f" };
    qdParameterTypeExp lowFrequency { 5.0f, 10000.0f, "Hz", "%.0f" };
    qdParameterTypeExp outputLowPass { 20.0f, 20000.0f, "Hz", "%.0f" };
    qdParameterTypePercent soft { "%.2f", "%", 0.0f, 100.0f };
    qdParameterTypeExp unusedRange { 1.0f, 6.0f, "dB", "%.1f" };
    qdParameterTypeFloat shelfGain { "%.1f", "dB", -24.0f, 24.0f };
    qdParameterTypedB outputGain { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };
    qdParameterTypedB stageVolume { "%+.1f", "dB", -100.0f, 0.0f, "-Inf" };
    qdParameterTypeExp lowShelfFrequency { 100.0f, 2000.0f, "Hz", "%.0f" };
    qdParameterTypeExp highShelfFrequency { 500.0f, 10000.0f, "Hz", "%.0f" };
    qdParameterTypeFloat differentiatorHighPass { "%.0f", "Hz", 10.0f, 200.0f };
    qdParameterTypeFloat shelfQ { "%.2f", "Hz", 0.0f, 1.0f };
    qdParameterTypeExp splitFrequency { 5.0f, 20000.0f, "Hz", "%.0f" };
    qdParameterTypeString model { "Amp Classic|Amp Heavy|Tubes|Transformer|Vinyl|Speaker|Diodes|Synth|Digital", -1 };
    qdParameterTypeString tubeMode { "BiTube|Sine|Vinyl|Integrate|Differentiate|Uni-Tube+|Wrapped|Diodes", -1 };
    qdParameterTypeFloat compressionThreshold { "%.2f", nullptr, -24.0f, 0.0f };
    qdParameterTypeFloat additionalLowPass { "%.2f", nullptr, 10.0f, 300.0f };
    qdParameterTypeFloat integratorLeak { "%.1f", "hz", 1.0f, 100.0f };
    qdParameterTypeExp smoothing { 1000.0f, 20000.0f, "Hz", "%.0f" };

    // The position in this list, counted from 1, is the number used in rowSources: 14 is model and
    // 19 is smoothing. New types belong at the end, since an insertion would silently shift the
    // meaning of every later number.
    const qdParameterType* const list[19] {
        &dcFrequency,
        &lowFrequency,
        &outputLowPass,
        &soft,
        &unusedRange,
        &shelfGain,
        &outputGain,
        &stageVolume,
        &lowShelfFrequency,
        &highShelfFrequency,
        &differentiatorHighPass,
        &shelfQ,
        &splitFrequency,
        &model,
        &tubeMode,
        &compressionThreshold,
        &additionalLowPass,
        &integratorLeak,
        &smoothing,
    };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// One number covers two lists. For example, 14 in DistModel selects the fourteenth type above,
// while -3 in DistMix selects standard type 3, the percentage. Zero belongs to neither list and
// must not be used, as both count from 1.
struct RowSource
{
    const char* id;
    int typeNumber; // 0 < n: own type n; n < 0: standard effect type -n
};

// Row ids and types in index order.
constexpr RowSource rowSources[] {
    { "DistMasterDrive", -3 },
    { "DistVary", -3 },
    { "DistModel", 14 },
    { "DistMix", -3 },
    { "DistSplitHP", 13 },
    { "DistSplitLP", 13 },
    { "DistSmooth", 19 },
    { "DistDepthOffset", -3 },
    { "DistTube1On", -1 },
    { "DistTube1Drive", -3 },
    { "DistTube1Soft", 4 },
    { "DistTube1Bias", -4 },
    { "DistTube1VolComp", -3 },
    { "DistTube1OutLPFreq", 3 },
    { "DistTube1OutVol", 8 },
    { "DistTube1VolCompThresh", 16 },
    { "DistTube1Unused", -3 },
    { "DistTube2On", -1 },
    { "DistTube2Drive", -3 },
    { "DistTube2Soft", 4 },
    { "DistTube2Bias", -4 },
    { "DistTube2VolComp", -3 },
    { "DistTube2OutLPFreq", 3 },
    { "DistTube2OutVol", 8 },
    { "DistTube2VolCompThresh", 16 },
    { "DistTube2Unused", -3 },
    { "DistTube3On", -1 },
    { "DistTube3Drive", -3 },
    { "DistTube3Soft", 4 },
    { "DistTube3Bias", -4 },
    { "DistTube3VolComp", -3 },
    { "DistTube3OutLPFreq", 3 },
    { "DistTube3OutVol", 8 },
    { "DistTube3PreLoShelfFreq", 9 },
    { "DistTube3PreLoShelfGain", 6 },
    { "DistTube3PreLoShelfQ", 12 },
    { "DistTube3PreHiShelfFreq", 10 },
    { "DistTube3PreHiShelfGain", 6 },
    { "DistTube3PreHiShelfQ", 12 },
    { "DistTube3PostLoShelfFreq", 9 },
    { "DistTube3PostLoShelfGain", 6 },
    { "DistTube3PostLoShelfQ", 12 },
    { "DistTube3PostHiShelfFreq", 10 },
    { "DistTube3PostHiShelfGain", 6 },
    { "DistTube3PostHiShelfQ", 12 },
    { "DistTube3VolCompThresh", 16 },
    { "DistTube3Mode", 15 },
    { "DistTube3SineStereo", -1 },
    { "DistLowShelfMasterLink", -3 },
    { "DistTube3DiffHPFreq", 11 },
    { "DistTube3Dummy6", -3 },
    { "DistTube3Dummy7", -3 },
    { "DistTube3Dummy8", -3 },
    { "DistTube3Dummy9", -3 },
    { "DistTube3Dummy10", -3 },
    { "DistOutGain", 7 },
    { "DistDCFreq", 1 },
    { "DistOutLPQ", 12 },
    { "DistAddLPFreq", 17 },
    { "DistAddLPGain", 7 },
    { "DistIntegratorLeak", 18 },
    { "DistOversample", -1 },
    { "DistDummy6", -3 },
    { "DistDummy7", -3 },
    { "DistDummy8", -3 },
    { "DistDummy9", -3 },
    { "DistDummy10", -3 },
    { "DistDummy11", -3 },
    { "DistDummy12", -3 },
    { "DistDummy13", -3 },
    { "DistDummy14", -3 },
    { "DistWriteAction", -1 },
};
constexpr std::size_t rowCount = std::size (rowSources);
// A row's index is its position in rowSources, so an entry dropped or added by accident would
// renumber the rows after it. This check turns a changed count into a build error, but it does not
// notice two entries that have swapped places.
static_assert (rowCount == 72);

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Labels are the ids spelt as words; switches start off, every other control at its centre.
    static const std::array<std::string, rowCount> labels = []
    {
        // The finished strings must not be changed or moved later, because the rows keep the
        // c_str() pointers. They are taken from the static array after this lambda has returned,
        // not from this local one.
        std::array<std::string, rowCount> texts;
        for (std::size_t i = 0; i < rowCount; ++i)
            texts[i] = spacedWords (rowSources[i].id);
        return texts;
    }();

    // The lambda captures own and E by reference, which works because it is called at once and not
    // kept. It runs during the first call of tables(); later calls skip it and reuse the array.
    static const std::array<T4ParameterInfo, rowCount> rows = [&]
    {
        std::array<T4ParameterInfo, rowCount> made {};
        for (std::size_t i = 0; i < rowCount; ++i)
        {
            const int n = rowSources[i].typeNumber;
            // Standard type 1 is the on/off type, so -1 marks a switch and gives a default of 0.0.
            // DistTube1On therefore starts at 0.0, while DistTube1Drive with -3 starts at 0.5.
            // Choices with several names, such as DistModel, count as ordinary controls here and
            // also get 0.5.
            const bool isSwitch = n == -1;
            made[i] = row ((int32_t) i, rowSources[i].id, labels[i].c_str(), isSwitch ? 0.0f : 0.5f,
                           n > 0 ? own (n) : E (-n));
        }
        return made;
    }();
    // The table stores a pointer and a count rather than the rows themselves, which is why rows
    // has to be static too.
    static const ParameterTable list[] { { rows.data(), (int32_t) rows.size() } };
    return list;
}
} // namespace
} // namespace distortionMods

constinit const SourceGroup distortionModsGroup { 110, "DistortionMods", &distortionMods::types, &distortionMods::tables };
} // namespace Halden::T4M::catalogue
