#pragma once

#include "dsp/effects/MorFX.h"

// The neutral effect: passes audio unchanged and keeps its construction values.
class FX_Noop final : public MorFX
{
public:
    void setParameter (int index, float value) override;
    void getParameterName (int index, char* text, std::size_t capacity) const override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void prepare() override;
    // Every block passes untouched.
    bool passesUntouched() const noexcept override { return true; }
};
