#pragma once

// The amp-cab simulator's cabinets: a name and twelve numbers each, which set its three filters, its comb and
// its level.
struct CabinetModel
{
    const char* name;
    float values[12];
};

inline constexpr int cabinetModelCount = 11;

extern const CabinetModel cabinetModels[cabinetModelCount];
