#pragma once

// The modulation-destination list that two module sources build a choice type from.
namespace Halden::T4M::catalogue
{
inline constexpr const char* modDestinationList =
    "-|Delay|Pitch|Cutoff|Reso|Amp|Pan|Filt Attack|Filt Hold|Filt Decay|Filt Release|Amp Attack|Amp Hold"
    "|Amp Decay|Amp Release|LFO 3 Rate|LFO 4 Rate|Bus A|Bus B|Detune";
} // namespace Halden::T4M::catalogue
