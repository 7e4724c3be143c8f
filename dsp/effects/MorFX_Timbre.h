#pragma once

#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/StereoLanes.h"
#include "dsp/effects/TimbreStages.h"
#include "platform/UnforkedPages.h"

#include <cstdint>
#include <new>
#include <vector>

// The lo-fi colouring effect: one of 32 playback-device filter profiles scaled by a depth control, a
// vinyl stage (rectified distortion, crackle, rumble and clicks), tape flutter, a per-profile output gain
// and a stereo-to-mono control. A profile change fades to the dry signal, switches the filters at the
// peak of the fade and fades back.
class MorFX_Timbre final : public MorFX
{
public:
    MorFX_Timbre();

    void getParameterName (int index, char* text, std::size_t capacity) const override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    double tailSeconds (double bpm, double floorDb) const noexcept override;
    OwnSoundTail ownSoundTail (double floorDb) const noexcept override;
    float parseParameterText (int index, const char* text) const override;
    int getNumSteps (int index) const override;
    bool isParameterUsed (int index) const override;

protected:
    void tailEnded (int count) override;
    void prepare() override;
    void afterRate() override;
    std::span<float> lineStorage (int k) noexcept override
    {
        if (k == 0)
            return flutter.left;
        return k == 1 ? std::span<float> (flutter.right) : std::span<float> {};
    }
    void render (float* frames, int count, double position, bool* silent) override;
    // While only the profile's filters act, a block runs them frame by frame and aims nothing.
    bool holdsStill() const noexcept override { return filtersOnlyRest; }
    void applyParameter (int index) override;

private:
    // How a new design reaches the filters: gliding there, or jumping there from a cleared state.
    enum class FilterMove
    {
        glide,
        reset,
    };

    struct StereoBiquad
    {
        GlidingBiquad left, right;
        void set (const GlidingBiquad::Coefficients& c, FilterMove move) noexcept
        {
            left.setTargets (c, move == FilterMove::reset);
            right.setTargets (c, move == FilterMove::reset);
        }
    };

    // The profile stages that are on, both channels of each in vector lanes, for a block in which none of
    // them glides or is redesigned: what applyProfileFilters does, operation for operation.
    struct RunningStages
    {
        static constexpr int most = 8;
        // Only the first `count` pairs and stages are ever made (by `add`): a block leaves the rest of the
        // storage untouched rather than clearing all eight, cache lines it would write for nothing.
        union
        {
            stereo_lanes::BiquadPair pairs[most];
        };
        StereoBiquad* stages[most];
        int count = 0;

        RunningStages() noexcept {}

        // Takes the stage's coefficients and state as the next pair in the chain.
        void add (StereoBiquad& stage) noexcept
        {
            new (&pairs[count]) stereo_lanes::BiquadPair (stage.left, stage.right);
            stages[count++] = &stage;
        }

        stereo_lanes::Lanes process (stereo_lanes::Lanes y) noexcept
        {
            for (int k = 0; k < count; ++k)
                y = pairs[k].process (y);
            return y;
        }
        // Hands the states back to the stages.
        void storeBack() const noexcept
        {
            for (int k = 0; k < count; ++k)
                pairs[k].storeInto (stages[k]->left, stages[k]->right);
        }
    };

    // A state-variable filter's two integrators.
    struct SvfState
    {
        float band = 0.0f, low = 0.0f;
    };

    // Designs the profile for `designDepth` (the Depth value by default).
    // How much of the vinyl noise the stored profile passes (its stages, the colour low-pass and its output gain), in
    // the band of the rumble and in that of the clicks: at most, and as a noise spread over the band passes it (the
    // root of the mean square over frequency, the rumble's by its own shape).
    struct NoisePassage
    {
        double rumble, clicks;
        double rumbleNoise = 0.0, clicksNoise = 0.0;
    };
    NoisePassage noisePassage() const noexcept;

    void designProfile (FilterMove move) noexcept { designProfile (move, depth); }
    void designProfile (FilterMove move, float designDepth) noexcept;
    void followDepth() noexcept;
    void applyVinyl (float& left, float& right, bool quiet) noexcept;
    float distort (float x, int channel) noexcept;
    // After the distortion stops, what its DC blocker still holds dies away into the output.
    void ringOutDistortionBlocker (float& left, float& right) noexcept;
    void applyProfileFilters (float& left, float& right) noexcept;
    void applyFlutter (float& left, float& right) noexcept;
    void clearState() noexcept;
    // True while nothing moves and only the profile filters shape the sound: the block then runs stage by
    // stage (`renderFiltersOnly`) instead of frame by frame (`renderFrames`).
    bool onlyFiltersAct() const noexcept;
    // True while a fade, a Depth move or a glide of a stage that is on can change the profile filters.
    bool profileMoves() const noexcept;
    void collectRunningStages (RunningStages& running) noexcept;
    void renderFiltersOnly (float* frames, int count) noexcept;
    // A block that starts by following its ramps and checking what moves (see `filtersOnlyRest`).
    void beginAndRender (float* frames, int count) noexcept;
    void renderFrames (float* frames, int count, float widthStep, float distortionStep, float gainStep) noexcept;

    // What every block reads, side by side on two cache lines: the profile fade and design marks, the ramps, the
    // stages that are on, and what tells whether the vinyl and flutter stages act.
    float crossfade = 0.0f, crossfadeStep = 0.0f;
    std::int32_t peakHold = 0; // frames the fade stays all dry after its switch
    std::int32_t profile = 15, designedProfile = -1;
    float depth = 0.5f, designedDepth = 0.5f;
    float outputGainTarget = 1.0f, outputGainNow = 1.0f;
    float widthTarget = 1.0f, widthNow = 1.0f;
    float distortionTarget = 0.0f, distortionNow = 0.0f;
    float noiseLevel = 0.0f, crackleLevel = 0.0f, noiseAmplitude = 0.0f;
    std::int32_t holdCounter = 0;
    float flutterDepth = 0.0f;
    std::int32_t flutterWrite = 1, flutterRead = 1, flutterPrevious = 1;
    bool highPass1On = false, highPass2On = false, lowPass1On = false, lowPass2On = false;
    bool band1On = false, band2On = false, band3On = false, band4On = false;
    // The same, bit k for stage k of `profileChain`: a block start visits only the stages that are on.
    std::uint8_t stagesOn = 0;
    // Set by a block that ran only the profile filters with every ramp on its target; cleared by whatever may
    // change that (a setting, a design, a new rate, the tail's end). While set, a block runs the filters at once.
    bool filtersOnlyRest = false;

    // Profile filters; the colour low-pass belongs to the vinyl stage and is always designed.
    StereoBiquad highPass1, highPass2, lowPass1, lowPass2, band1, band2, band3, band4, colourLowPass;
    // The profile filters in the order applyProfileFilters runs them.
    static constexpr int profileStages = 8;
    static StereoBiquad MorFX_Timbre::*const profileChain[profileStages];
    // The filter of each of the stages a profile designs (TimbreStage order).
    static StereoBiquad MorFX_Timbre::*const stageFilters[timbreStageCount];

    // Vinyl distortion (with its target and working amount above): a state-variable filter shared by both
    // channels, whose band-passed and high-passed parts are rectified.
    struct VinylDistortion
    {
        float damping = 1.0f;
        float frequency = 0.0f;
        SvfState state;
        float lastInput = 0.0f;
        // The rectified parts leave through a DC blocker per channel (their own offset, which follows the
        // music's power, would otherwise reach the output); `blockerPole` is its feedback at the rate in force.
        float blockerPole = 0.0f;
        float rectifiedBefore[2] = {}, blocked[2] = {};
        bool blockerRingsOut() const noexcept { return blocked[0] != 0.0f || blocked[1] != 0.0f; }
    };

    // Vinyl noise (with its levels above): a crackle envelope, a random walk with events, a rumble low-pass and
    // two click resonators.
    struct VinylNoise
    {
        std::int32_t holdLength = 0;
        float crackleDecay = 1.0f;
        float walk = 0.0f, walkCoefficient = 0.0f;
        std::int32_t eventCountdown = 0, eventMark = -1;
        bool countdownDue = false; // the first countdown after a new rate is still to be drawn
        float eventFlag = 0.0f;
        float rumbleCoefficient = 0.0f;
        SvfState rumble;
        std::int32_t clickCountdown = 0;
        float clickIntervalScale = 0.0f;
        float resonatorBase = 0.0f, resonatorCoefficient = 0.0f;
        SvfState resonatorLeft, resonatorRight;
    };

    // Flutter (with its depth and positions above): a short delay line per channel read at a stepping,
    // cross-blended position.
    struct FlutterLine
    {
        vantor::platform::UnforkedVector<float> left, right;
        std::int32_t length = 0;
        std::int32_t step = 1;
        float phase = 0.0f, speed = 0.0f, baseSpeed = 0.0f;
    };

    VinylDistortion distortion;
    VinylNoise noise;
    FlutterLine flutter;

    // A Depth change moves the designed depth at a bounded speed, redesigning every few frames, so that the
    // filters glide between designs that lie close together (one long glide between far-apart coefficient
    // sets passes through filters far louder than either end).
    std::int32_t depthCountdown = 0;
};
