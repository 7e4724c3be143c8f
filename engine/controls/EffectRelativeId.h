#pragma once

// Row parameters that name an effect parameter by its role: the part parameter they reach depends on the
// insert effect the part holds (a control resolves them when it is built).
enum class EffectRelativeId : int
{
    modulationDepth = 1000,
    modulationTweak = 1001,
    distortionBias = 1002,
    distortionOutput = 1003,
};

constexpr int toInt (EffectRelativeId id) noexcept
{
    return static_cast<int> (id);
}

constexpr bool isEffectRelative (int id) noexcept
{
    return id >= toInt (EffectRelativeId::modulationDepth) && id <= toInt (EffectRelativeId::distortionOutput);
}
