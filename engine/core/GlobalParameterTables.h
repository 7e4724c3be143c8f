#pragma once

#include <cstddef>

// The engine's global parameters (part 0): ids 0-251 are used, 252-255 are never read.
namespace global_parameters
{
constexpr int usedCount = 252;
constexpr int slotCount = 256;

// Default value of an id (0 for ids outside the store).
float defaultValue (int id) noexcept;

// The six assignable ids and their slots: assignable::globalIds and assignable::slotOf (PatchTexts.h).

// Name tables of the value texts (Tables in GlobalParameterTables.cpp).
extern const char* const qualityNames[3];
extern const char* const portamentoNames[4];
extern const char* const arpeggiatorModeNames[10];
extern const char* const arpeggiatorTriggerNames[3];
extern const char* const keyNames[25];
extern const char* const monoNames[2];
extern const char* const ensembleHoldNames[3];
extern const char* const ensembleSizeNames[3];
extern const char* const lfoWaveformNames[10];
extern const char* const lfoModeNames[5];
} // namespace global_parameters

// What a value text needs besides the value: other stored values and the names of content items.
struct GlobalTextContext
{
    float arpeggiatorMode = 0.0f; // stored value of arpeggiatorMode
    float lfoMode[2] = {}; // stored values of lfo1Mode and lfo2Mode
    float lfo2Waveform = 0.0f; // stored value of lfo2Waveform
    int sustainCatch = 0; // the engine's stored sustain catch (sustainCatch)
    const char* tuningBankName[2] = { "", "" }; // table 1 (tuning1Bank, tuning1Item), table 2 (tuning2...)
    const char* tuningItemName[2] = { "", "" };
};

// Writes the display text of a global parameter value into the buffer (always terminated). Ids outside
// 0-251 show "-".
void formatGlobalParameterText (int id, float value, const GlobalTextContext& context, char* buffer,
                                std::size_t capacity);
