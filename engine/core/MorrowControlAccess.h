#pragma once

#include "engine/controls/ControlEngine.h"

class Morrow;

// What the quick-edit control table reads of the engine: parameters, parts, texts and assignable labels,
// all through the engine's public operations.
class MorrowControlAccess final : public ControlEngine
{
public:
    explicit MorrowControlAccess (Morrow& owningEngine) noexcept : engine (owningEngine) {}

    float readParameter (int part, int id) const override;
    int partsInUse() const override;
    int partEffectId (int part) const override;
    void parameterText (int part, int id, char* buffer, std::size_t capacity, float value) const override;
    void assignableText (int part, int id, char* buffer, std::size_t capacity, float value) const override;
    void assignableName (int globalId, char* buffer, std::size_t capacity) const override;

private:
    Morrow& engine;
};
