#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/SwitchDip.h"

// The left-to-right modulator: the left input modulates the right one (the carrier) as a ring modulator, an
// envelope modulator, an envelope ducker or an eight-band octave vocoder. The wet signal is mono and goes to
// both sides; Thru chooses which input each side carries dry. A new mode fades the wet signal out and in.
class MorFX_Mod_L_R final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        modeIndex = 2,
        smoothIndex = 3,
        driveIndex = 4,
        thruIndex = 5,
    };

    enum Mode
    {
        ringMode = 0,
        envelopeMode = 1,
        duckMode = 2,
        vocoderMode = 3,
    };

    static constexpr int bandCount = 8;

    MorFX_Mod_L_R();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    int getMode() const noexcept { return mode; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    struct Filter
    {
        float band = 0.0f, low = 0.0f;
    };
    struct Band
    {
        Filter modulatorPre, modulatorBand, carrierPre, carrierBand, output;
        float previousValue = 0.0f;
        float envelope = 0.0f;
    };

    float vocoderSample (float left, float right) noexcept;
    // Puts the mode asked for in force, its follower and bands starting afresh.
    void switchMode() noexcept;

    Band bands[bandCount];
    int bandCounter = 0;
    float z = 0.0f;
    // Parameters are cooked on the audio side, where `mode` is the mode in use; the texts read their own
    // copies, written only from the stored values.
    int mode = envelopeMode, modeInUse = envelopeMode, thru = 1;
    SwitchDip modeDip;
    float mix = 0.5f, drive = 10.0f, ringCoefficient = 1.0f, attack = 0.0f, envelopeCoefficient = 0.0f;
    float bandCoefficient = 0.7f, preCoefficient = 0.56f;
    BlockRamp dry, mixNow, driveNow;
};
