#pragma once

#include "dsp/effects/MorFX.h"
#include "platform/UnforkedPages.h"

#include <vector>

// The scanner vibrato and chorus: a 10 ms line per channel read by a tap that jumps, sixteen times per scanner
// cycle, to one of nine positions of a depth table (sweeping up and down), blending from the old position with
// a smoothstep whose length Grit shortens. Three vibrato modes and three chorus modes pick the table row and
// the mix; a change of mode fades the wet path out, switches, and fades it back in.
class MorFX_ScannerVib final : public MorFX
{
public:
    enum Parameter
    {
        modeIndex = 0,
        rateIndex = 2,
        depthIndex = 3,
        gritIndex = 4,
        ampModIndex = 5,
    };

    MorFX_ScannerVib();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    int getCurrentMode() const noexcept { return currentMode; }
    float getEffectGain() const noexcept { return effectGain; }

protected:
    bool isPrepared() const noexcept override { return ! (lineLeft.empty() || lineRight.empty()); }
    bool enterBlock (int count, bool* silent) override;
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void scannerStep() noexcept;

    vantor::platform::UnforkedVector<float> lineLeft, lineRight;
    int length = 0;
    int writeIndex = 1, newTap = 1, oldTap = 1;
    float newAmplitude = 1.0f, oldAmplitude = 1.0f;
    float phase = 0.0f, phaseStep = 0.0f, rateHz = 6.86667f;
    int counter = 1;
    int targetMode = 0, currentMode = 0;
    float effectGain = 1.0f, gainStep = 0.0f;
    float lowLeft = 0.0f, lowRight = 0.0f, lowCoefficient = 0.2f;
    float depthUnit = 0.0f, grit = 1.0f, ampMod = 0.027f;
};
