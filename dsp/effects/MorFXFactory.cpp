/*
 * Turns a numeric effect id into either a display name or a newly allocated effect, with one table
 * driving both uses. A request looks the id up first, then either copies the name and stops, or
 * calls the entry's maker and tags the result. The makers come from one template, so the concrete
 * class is still known at the moment its block-start steps are worked out. Nothing here sets a
 * sample rate: the effect comes back with its constructor's values, and the caller has to give it
 * a rate before processing it. The table is constant and lookups change no shared state.
 */
#include "dsp/effects/MorFXFactory.h"

#include "dsp/effects/delays/FX_DelayMKII.h"
#include "dsp/effects/FX_Noop.h"
#include "dsp/effects/MorFX_ParaEQ.h"
#include "dsp/effects/reverbs/MorFX_SpringReverb.h"
#include "dsp/effects/MorFX_Timbre.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/delays/MorFX_Delay.h"
#include "dsp/effects/delays/LineDelayFamily.h"
#include "dsp/effects/delays/MorFX_TapeDel.h"
#include "dsp/effects/pitch/MorFX_Detune.h"
#include "dsp/effects/resonant/MorFX_Resonators.h"
#include "dsp/effects/resonant/MorFX_Wah.h"
#include "dsp/effects/reverbs/EarlyRefOverheads.h"
#include "dsp/effects/reverbs/HallPlateReverb.h"
#include "dsp/effects/reverbs/MorFX_ChoRev.h"
#include "dsp/effects/reverbs/FourLineFamily.h"
#include "dsp/effects/reverbs/WindowFamily.h"
#include "dsp/effects/reverbs/MorFX_Tallverb.h"
#include "dsp/effects/dynamics/FX_Pumper.h"
#include "dsp/effects/dynamics/DynamicsFamily.h"
#include "dsp/effects/amps/AmpFamily.h"
#include "dsp/effects/drive/DriveFamily.h"
#include "dsp/effects/filters/FilterFamily.h"
#include "dsp/effects/modulation/SweptDelayFamily.h"
#include "dsp/effects/modulation/PhaserFamily.h"
#include "dsp/effects/modulation/MorFX_Mod_L_R.h"
#include "dsp/effects/modulation/MorFX_PanTrem.h"
#include "dsp/effects/modulation/MorFX_QuadChorus.h"
#include "dsp/effects/modulation/RotaryFamily.h"
#include "dsp/effects/modulation/MorFX_ScannerVib.h"
#include "dsp/effects/stereo/StereoFamily.h"

#include <new>

namespace
{
// One row of the effect table. It holds plain pointers to string literals and functions, which
// lets the whole table be a compile-time constant with nothing to build or free at run time.
struct EffectEntry
{
    unsigned int id;
    const char* name;
    MorFX* (*make)();
};

// Allocates one concrete effect and hands it back as its base class. Each instantiation has the
// same signature, so its address fits the `make` pointer of a table row.
template <typename Effect>
MorFX* make()
{
    // The nothrow form gives null when memory for the object runs out, and that null travels back
    // to the caller of `createMorFX`. It covers this allocation only, not an exception thrown by
    // the constructor itself.
    auto* effect = new (std::nothrow) Effect();
    // This has to happen here, where `Effect` is still the concrete type: `filledSteps` compares
    // member pointers at compile time, which a `MorFX*` could not offer. A class that fills in
    // only `isPrepared` and `tailRearm`, for example, yields 1 + 16 = 17, and `process` may then
    // leave out the other three steps.
    if (effect != nullptr)
        effect->runOnlySteps (MorFX::filledSteps<Effect>());
    return effect;
}

// Every effect id with its display name and its class, in id order. An id whose class is not part of this
// build yet (`make` null) still has its name, and making it gives null as for an unlisted id.
constexpr EffectEntry effectTable[] = {
    { 0, "Reverb", &make<MorFX_Reverb> },
    { 1, "Hall Reverb", &make<MorFX_HallRev> },
    { 2, "Plate Reverb", &make<MorFX_PlateRev> },
    { 3, "Room Reverb", &make<MorFX_Tallverb> },
    { 4, "Reverse Reverb", &make<MorFX_ReverseVerb> },
    { 5, "Non-Linear Reverb", &make<MorFX_NonLinRev> },
    { 6, "Early Reflections", &make<MorFX_EarlyRef> },
    { 7, "Tuned Resonators", &make<MorFX_Resonators> },
    { 8, "Overheads", &make<MorFX_Overheads> },
    { 9, "DiVade", &make<MorFX_DiVade> },
    { 10, "Delay", &make<MorFX_Delay> },
    { 11, "Stereo Delay", &make<MorFX_StereoDel> },
    { 12, "Long Delay", &make<MorFX_LongDel> },
    { 13, "Tape Delay", &make<MorFX_TapeDel> },
    { 14, "Ducking Delay", &make<MorFX_DuckDelay> },
    { 15, "Grain Delay", &make<MorFX_GrainDel> },
    { 16, "Diffuser Delay", &make<MorFX_DiffuserDel> },
    { 17, "NuDelay", &make<FX_DelayMKII> },
    { 18, "Spring Reverb", &make<MorFX_SpringReverb> },
    { 19, "Chorus + Reverb", &make<MorFX_ChoRev> },
    { 20, "Chorus", &make<MorFX_Chorus> },
    { 21, "Quad Chorus", &make<MorFX_QuadChorus> },
    { 22, "Space Chorus", &make<MorFX_SpaceChorus> },
    { 23, "Ensemble", &make<MorFX_Ensemble> },
    { 30, "Flanger", &make<MorFX_Flanger> },
    { 31, "Step Flanger", &make<MorFX_StepFlange> },
    { 40, "Phaser", &make<MorFX_Phaser> },
    { 41, "Deep Phaser", &make<MorFX_DeepPhaser> },
    { 42, "Bi-Phaser", &make<MorFX_BiPhaser> },
    { 50, "Pan / Tremolo", &make<MorFX_PanTrem> },
    { 51, "Stereo Wider", &make<MorFX_Stereo> },
    { 52, "Stereo Enhancer", &make<MorFX_StereoEnh> },
    { 53, "Stereo Width", &make<MorFX_StereoAdj> },
    { 54, "Scanner Vibrato", &make<MorFX_ScannerVib> },
    { 55, "Rotary Speaker", &make<MorFX_Rotary> },
    { 56, "Rotary Speaker 2", &make<MorFX_Rotary2> },
    { 57, "Pumper", &make<FX_Pumper> },
    { 60, "Pitch Shift", &make<MorFX_Pitch> },
    { 61, "Detune", &make<MorFX_Detune> },
    { 70, "Vintage Filter", &make<MorFX_Filter> },
    { 71, "Wah Pedal", &make<MorFX_Wah> },
    { 72, "TalkBox", &make<MorFX_TalkBox> },
    { 80, "Shelf EQ", &make<MorFX_ShelfEQ> },
    { 81, "Parametric EQ", &make<MorFX_ParaEQ> },
    { 82, "Hi/Lo Filter", &make<MorFX_HiLoFilter> },
    { 85, "Enhancer", &make<MorFX_Enhancer> },
    { 90, "Limiter", &make<MorFX_Limiter> },
    { 91, "Compressor", &make<MorFX_Compressor> },
    { 92, "Multiband", &make<MorFX_MultiBand> },
    { 93, "Punch", &make<MorFX_Punch> },
    { 94, "Maximizer", &make<MorFX_Maximizer> },
    { 95, "Gate", &make<MorFX_Gate> },
    { 100, "Distortion", &make<MorFX_Distort> },
    { 101, "Overdrive", &make<MorFX_Overdrive> },
    { 102, "Bit Reduction", &make<MorFX_Degrade> },
    { 103, "Amp Simulator", &make<MorFX_AmpSim> },
    { 104, "Tube Drive", &make<MorFX_TubeDrive> },
    { 105, "Waveshaper", &make<MorFX_Waveshaper> },
    { 106, "Timbre", &make<MorFX_Timbre> },
    { 107, "Amp-Cab", &make<MorFX_T4AmpSim> },
    { 108, "Vol", &make<MorFX_Vol> },
    { 110, "Modulate L/R", &make<MorFX_Mod_L_R> },
    { 128, "Noop", &make<FX_Noop> },
};

// Scans from the top and returns the first row whose id matches, so a second row with the same id
// would never be reached. Ids have gaps: 24, for instance, matches no row and gives null. The
// pointer stays valid for the whole run because the table is static.
const EffectEntry* findEffect (unsigned int id)
{
    for (const auto& entry : effectTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
} // namespace

MorFX* createMorFX (unsigned int id, char* nameOut, std::size_t nameCapacity, int tag)
{
    const auto* entry = findEffect (id);
    if (entry == nullptr)
        return nullptr;

    // Name mode returns null even on success, so the result can't tell a known id from an unknown
    // one. An unknown id has already returned above and left the buffer untouched; a caller that
    // needs to notice this should fill the buffer beforehand.
    if (nameOut != nullptr)
    {
        copyText (nameOut, nameCapacity, entry->name);
        return nullptr;
    }

    // Checked only after the name branch, so that a row without a maker can still answer with its
    // name.
    if (entry->make == nullptr)
        return nullptr;
    MorFX* effect = entry->make();
    if (effect != nullptr)
        effect->setTag (tag);
    return effect;
}
