/*
 * Supplies the vinyl-noise controls as one fourteen-row table, along with the two types this
 * section defines for itself. On its first run tables() calls types(), numbers the result from one
 * and fills the static rows; later calls return the same table. The remaining rows borrow their
 * types from the standard effect set through E.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Vinyl-noise section of the lo-fi effect family.
namespace Halden::T4M::catalogue
{
namespace vinylNoise
{
namespace
{
struct Types
{
    // Six rows share this type through own (1): crackles, clicks, pops, rumble, noise and hum, so
    // a new range or format here changes all six. Their row value, 0.5, lies outside -100 to 0 dB,
    // so it is not a dB figure.
    qdParameterTypedB volume { "%+.1f", "dB", -100.0f, 0.0f, "-Inf" };
    VinylNoise::qdParameterTypeRelease release { 0.01f, 10.0f, "s", nullptr };

    const qdParameterType* const list[2] { &volume, &release };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "NoiseDepth", "Depth", 0.0f, E (3)),
        row (1, "NoiseVary", "Vary", 0.0f, E (3)),
        row (2, "NoiseCrackleVol", "Crackles", 0.5f, own (1)),
        row (3, "NoiseClickVol", "Clicks", 0.5f, own (1)),
        row (4, "NoiseCrackleRate", "Rates", 0.7f, E (3)),
        row (5, "NoisePopsVol", "Pops", 0.5f, own (1)),
        row (6, "NoiseRumbleVol", "Rumble", 0.5f, own (1)),
        row (7, "NoiseWhiteNoise", "Noise", 0.5f, own (1)),
        row (8, "NoiseTone", "Tone", 0.5f, E (4)),
        row (9, "NoiseStereo", "Stereo", 1.0f, E (3)),
        row (10, "NoiseHumVol", "Hum", 0.5f, own (1)),
        row (11, "NoiseEnvFollow", "Env", 0.7f, E (4)),
        row (12, "NoiseRelease", "Release", 0.8f, own (2)),
        row (13, "NoiseDepthOffset", "Depth Offset", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace vinylNoise

constinit const SourceGroup vinylNoiseGroup { 107, "VinylNoise", &vinylNoise::types, &vinylNoise::tables };
} // namespace Halden::T4M::catalogue
