#pragma once

#include <span>
#include <string_view>

// The instrument's factory presets as data: each one a file name ("NNN-Group-Subgroup-Name", which
// orders and groups it in the program list) and the parameters it sets, by parameter name, as
// normalised values. Every parameter it does not name keeps its default.
struct FactoryPresetSetting
{
    std::string_view parameter;
    float value;
};

struct FactoryPreset
{
    std::string_view fileName; // without the ".mrl" extension
    std::span<const FactoryPresetSetting> settings;
};

// VST2 hands a host at most this many characters of a program name: the preset's own name (the
// last part of its file name) fits in them.
inline constexpr int kVst2ProgramNameLength = 24;

// The whole set in program order. The first one is the instrument's default sound, which every new
// instance loads; each of the others differs from it.
std::span<const FactoryPreset> factoryPresets();

inline constexpr std::string_view kFactoryPresetExtension = ".mrl";
