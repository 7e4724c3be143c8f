#pragma once

#include <cstddef>

// The engine's global parameters (part 0): ids 0-251 are used, 252-255 are never read.
namespace global_parameters
{
constexpr int usedCount = 252;
constexpr int slotCount = 256;

// Default value of an id (0 for ids outside the store).
float defaultValue (int id) noexcept;

// The six assignable ids in slot order (slots 1-6).
constexpr int assignableIds[6] = { 14, 15, 103, 105, 107, 109 };
// Slot 1-6 of an assignable id, 0 for other ids.
constexpr int assignableSlot (int id) noexcept
{
    for (int s = 0; s < 6; ++s)
        if (assignableIds[s] == id)
            return s + 1;
    return 0;
}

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
    float arpeggiatorMode = 0.0f; // stored value of id 19
    float lfoMode[2] = {}; // stored values of ids 86 and 90
    float lfo2Waveform = 0.0f; // stored value of id 89
    int sustainCatch = 0; // the engine's stored sustain catch (id 69)
    const char* tuningBankName[2] = { "", "" }; // table 1 (ids 80, 81), table 2 (ids 76, 77)
    const char* tuningItemName[2] = { "", "" };
};

// Writes the display text of a global parameter value into the buffer (always terminated). Ids outside
// 0-251 show "-".
void formatGlobalParameterText (int id, float value, const GlobalTextContext& context, char* buffer,
                                std::size_t capacity);
