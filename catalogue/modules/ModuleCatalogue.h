#pragma once

#include "catalogue/modules/EffectModule.h"

#include <string_view>

// The catalogue: 58 positions in a fixed order. A position whose module this build does not offer yet
// holds no descriptor.
inline constexpr int moduleCatalogueSize = 58;

// Name of the module at a catalogue position (0-based), or null outside 0..57.
const char* moduleCatalogueName (int position);

// Descriptor at a catalogue position, or null when the position is empty or outside the catalogue.
const EffectModuleDescriptor* moduleAt (int position);

// Descriptor of the module with exactly this name, or null.
const EffectModuleDescriptor* findModule (std::string_view name);
