#include "content/generator/ModelPatches.h"

#include "content/generator/EngineDefaults.h"

#include <cstddef>

namespace
{
// ---- global parameters ---------------------------------------------------------------------------
namespace global
{
constexpr int splitDual = 14; // assignable 1
constexpr int volumeUpper = 15; // assignable 2
constexpr int arpeggiator = 17;
constexpr int transpose = 55;
constexpr int fineTune = 56;
constexpr int mono = 57;
constexpr int level = 59;
constexpr int volume = 67;
constexpr int programType = 68;
constexpr int lfo1Wave = 85;
constexpr int lfo1Mode = 86;
constexpr int lfo1Rate = 87;
constexpr int lfo1Phase = 88;
constexpr int volumeBass = 103; // assignable 3
} // namespace global

// ---- part parameters -----------------------------------------------------------------------------
namespace part
{
constexpr int mute = 0, kind = 1;
constexpr int knob1Mode = 4, knob2Mode = 5;
constexpr int knob1Destination = 6, knob1Depth = 7, knob1SecondDestination = 8, knob1SecondDepth = 9;
constexpr int knob2Destination = 10, knob2Depth = 11, knob2SecondDestination = 12, knob2SecondDepth = 13;
constexpr int knob1 = 14, knob2 = 15;
// Sample parts (kind 2)
constexpr int articulation = 17, sampleBank = 18, sampleItem = 19, formant = 22, zoneVelocityShift = 23;
constexpr int legatoAttack = 29, velocityOffset = 33, velocityScale = 34;
// Effect parts (kind 0)
constexpr int effect = 19, firstEffectParameter = 25;
constexpr int keyLow = 49, keyHigh = 50, keyFade = 51;
constexpr int octave = 70, randomPitch = 74;
constexpr int waveStart = 98;
constexpr int filterMode = 103, resonance = 104, cutoff = 106, filterKey = 107;
constexpr int muteFadeout = 124, noteOnClick = 125;
constexpr int attack = 126, sustain = 128, release = 130;
constexpr int velocityToLevel = 132, releaseKeytrack = 137;
constexpr int outputLevel = 139, pan = 140;
constexpr int assignA = 145, assignB = 146;
constexpr int firstModSlot = 172; // 5 ids per slot: source, modifier, parameter, destination, depth
} // namespace part

// Choices, as the engine reads them.
constexpr int sampleKind = 2;
constexpr int effectKind = 0;
constexpr int programTypeOfOwner = 15; // the instrument makes this its own program type (102)
constexpr int knobModeNegative = 1;
constexpr int knobModeSwitch = 3;
constexpr int filterLow12 = 2;
constexpr int sourceConstant = 1, sourceLfo1 = 23, sourceModWheel = 6, sourceAftertouch = 7;
constexpr int destinationPitch = 1, destinationAmp = 5;
// The two slots that scale a section's amplitude by its half's volume knob.
constexpr int volumeSlots[] = { 1, 3 };
constexpr int modSlotParameter (int slot)
{
    return part::firstModSlot + 5 * slot + 2;
}

// The value of a knob-destination id (16 + int(value * 235.9) names the parameter).
constexpr float knobDestination (int id)
{
    return stepValue (id - 16, 235.9f);
}

// Knob bend = (2 * depth - 1) * knob value: the depth for a bend factor.
constexpr float knobDepth (float factor)
{
    return 0.5f * (factor + 1.0f);
}

// The instrument's section volume controls write 0..0.7062688 into "Output Level"; full volume is the
// top of that range, which the patch holds as its own value.
constexpr float fullSectionLevel = 0.7062688f;

// Key-range edges: low = int(value * 127.9), high = 1 + int(value * 127.9).
constexpr float keyLowFor (int note)
{
    return stepValue (note, 127.9f);
}
constexpr float keyHighFor (int lastNote)
{
    return stepValue (lastNote, 127.9f);
}

const std::array<EffectSection, effectSectionCount> effects { {
    // Quad chorus: mix, (rate), rate, depth, pre-delay 7 ms, tone, a little feedback for a fuller sweep.
    { "Chorus", 21, { 0.5f, 0.5f, 0.5f, 0.5f, 0.3f, 0.5f, 0.15f, 0, 0, 0, 0, 0 } },
    // Timbre: neutral profile at full depth, no vinyl, flutter or monofy; the instrument's rows move them.
    { "Tinctor", 106, { 0.5f, 0, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0 } },
    // Parametric EQ: flat output, "Low Mid" band at 250 Hz and "High Mid" at 2.5 kHz, each about an
    // octave wide, where string and brass sections are best shaped; shelves flat.
    { "EQ", 81, { 0.5f, 0, 0.5f, 0.3333f, 0.5f, 0.5f, 0.7024f, 0.5f, 0.5f, 0.5f, 0, 0 } },
    // Delay: tempo-synced, echoes wide but not hard-panned, the low end of the echoes cut below 65 Hz.
    { "Delay", 17, { 0.1f, 1.0f, 0.5f, 0.5f, 0.7f, 0.5f, 0.9f, 0.5f, 0.5f, 0.3f, 0, 0 } },
    // Spring reverb: the instrument's rows set all six of its parameters.
    { "Spring Reverb", 18, { 0.3f, 0.6f, 0.25f, 0.0f, 0.0f, 0.3f, 0, 0, 0, 0, 0, 0 } },
} };

void setModSlot (PatchPart& p, int slot, int source, int modifier, float parameter, int destination, float depth)
{
    const int base = part::firstModSlot + 5 * slot;
    p.parameters[static_cast<std::size_t> (base)] = stepValue (source, 71.9f);
    p.parameters[static_cast<std::size_t> (base + 1)] = stepValue (modifier, 71.9f);
    p.parameters[static_cast<std::size_t> (base + 2)] = parameter;
    p.parameters[static_cast<std::size_t> (base + 3)] = stepValue (destination, 15.9f);
    p.parameters[static_cast<std::size_t> (base + 4)] = depth;
}

PatchPart sectionPart (int section, Model model)
{
    const auto& voicing = sectionVoicings()[static_cast<std::size_t> (section)];
    PatchPart p;
    p.name = voicing.name;
    p.parameters = enginePartDefaults();
    auto set = [&p] (int id, float value) { p.parameters[static_cast<std::size_t> (id)] = value; };

    set (part::mute, 0.0f);
    set (part::kind, stepValue (sampleKind, 15.9f));

    // The section's zone list. Articulation 0 plays the item as named; the zone is chosen by the played
    // key alone: no formant shift, no velocity shift of the key, zone velocity = note velocity.
    set (part::articulation, 0.0f);
    set (part::sampleBank, stepValue (sectionSampleBank, 128.9f));
    set (part::sampleItem, stepValue (sectionItem (section, model), 128.9f));
    set (part::formant, 0.5f);
    set (part::zoneVelocityShift, 0.5f);
    set (part::velocityOffset, 0.5f);
    set (part::velocityScale, 0.5f);
    set (part::legatoAttack, 0.0f);
    set (part::waveStart, 0.0f); // play every sample from its start (its onset)

    // Split/Dual (assignable 1) drives knob 1 of every section as a switch: at 0 ("Split") the knob
    // leaves the key range as stored, the bass sections below the split note and the others from it up;
    // at 1 ("Dual") it opens the range to the whole keyboard (+1 on the top edge of the bass sections,
    // -1 on the bottom edge of the others).
    set (part::assignA, stepValue (1, 7.9f));
    set (part::knob1Mode, stepValue (knobModeSwitch, 3.9f));
    set (part::knob1Destination, knobDestination (voicing.bass ? part::keyHigh : part::keyLow));
    set (part::knob1Depth, knobDepth (voicing.bass ? 1.0f : -1.0f));
    set (part::knob1SecondDestination, 0.0f); // 16: no destination
    set (part::knob1SecondDepth, 0.5f);
    set (part::knob1, 0.0f);
    set (part::keyLow, voicing.bass ? 0.0f : keyLowFor (splitNote));
    set (part::keyHigh, voicing.bass ? keyHighFor (splitNote - 1) : 1.0f);
    set (part::keyFade, 0.0f);

    // Volume Upper (assignable 2) or Volume Bass (assignable 3) drives knob 2 in "Negative" mode (value - 1).
    // It scales the section's amplitude rather than bending its output level: a bend adds the same amount
    // whatever the section's own volume, so a quieter section fell silent while its half's knob stood well
    // above 0 (both at the middle gave nothing). Each of the knob's two destinations is the parameter of
    // an amplitude slot (Constant x Constant onto "Amp", depth -1), which multiplies the amplitude by
    // 1 - 2 x parameter; the knob bends that parameter by -0.5 x (value - 1), so each slot gives a factor
    // of the knob value and the two the knob squared: with the section at full volume the level follows
    // the knob as a bend of the full level would, and at any section volume the two multiply.
    set (part::assignB, stepValue (voicing.bass ? 3 : 2, 7.9f));
    set (part::knob2Mode, stepValue (knobModeNegative, 3.9f));
    set (part::knob2Destination, knobDestination (modSlotParameter (volumeSlots[0])));
    set (part::knob2Depth, knobDepth (-0.5f));
    set (part::knob2SecondDestination, knobDestination (modSlotParameter (volumeSlots[1])));
    set (part::knob2SecondDepth, knobDepth (-0.5f));
    set (part::knob2, 1.0f);

    // Pitch: the section's octave (the middle of its octave control), no random detune ("Age" adds it).
    set (part::octave, voicing.octave);
    set (part::randomPitch, 0.0f);

    // Filter: a 12 dB low-pass fully open and following the keyboard, so that the instrument's "Filter"
    // control darkens every note alike; a touch of resonance gives the closing filter a soft edge.
    set (part::filterMode, stepValue (filterLow12, 15.9f));
    set (part::cutoff, 1.0f);
    set (part::filterKey, 0.5f); // key tracking 1
    set (part::resonance, 0.1f);

    // Amplitude envelope: full sustain (no decay stage), the section's attack and release; low notes
    // ring a little longer after release than high ones (release key tracking -0.4). The level does not
    // follow velocity until the instrument's "Vel->Amp" asks for it.
    set (part::attack, voicing.attack);
    set (part::sustain, 1.0f);
    set (part::release, voicing.release);
    set (part::releaseKeytrack, 0.6f);
    set (part::velocityToLevel, 0.5f);
    set (part::noteOnClick, 0.0f);
    set (part::muteFadeout, 0.07f);

    set (part::outputLevel, fullSectionLevel);
    set (part::pan, 0.5f);

    // Vibrato: LFO 1 times the mod wheel (slot 0) and LFO 1 times aftertouch (slot 2) bend the pitch. The
    // modifier parameter 1 makes each slot the plain product (source x modifier x depth); the depths stay
    // at 0 here and the instrument's "MW Vibrato" and "AT Vibrato" controls open them.
    setModSlot (p, 0, sourceLfo1, sourceModWheel, 1.0f, destinationPitch, 0.5f);
    setModSlot (p, 2, sourceLfo1, sourceAftertouch, 1.0f, destinationPitch, 0.5f);
    // The volume knob's amplitude slots (above): parameter 0 (a factor of 1 until the knob bends it),
    // depth 0 (-1).
    for (const int slot : volumeSlots)
        setModSlot (p, slot, sourceConstant, sourceConstant, 0.0f, destinationAmp, 0.0f);
    return p;
}

PatchPart effectPart (const EffectSection& section)
{
    PatchPart p;
    p.name = section.name;
    p.parameters = enginePartDefaults();
    auto set = [&p] (int id, float value) { p.parameters[static_cast<std::size_t> (id)] = value; };

    // Effect sections start switched off, as the instrument's section switches do.
    set (part::mute, 1.0f);
    set (part::kind, stepValue (effectKind, 15.9f));
    set (part::effect, stepValue (section.effectId, 128.9f));
    for (std::size_t i = 0; i < section.parameters.size(); ++i)
        set (part::firstEffectParameter + static_cast<int> (i), section.parameters[i]);
    set (part::assignA, 0.0f);
    set (part::assignB, 0.0f);
    set (part::muteFadeout, 0.07f);
    return p;
}
} // namespace

const std::array<EffectSection, effectSectionCount>& effectSections()
{
    return effects;
}

PatchImage makeModelPatch (Model model)
{
    PatchImage image;
    image.name = model == Model::ensemble ? ensembleOnPatchName : ensembleOffPatchName;
    image.labels = { "Split/Dual", "Volume Upper", "Volume Bass", "", "", "" };
    image.globals = engineGlobalDefaults();
    auto set = [&image] (int id, float value) { image.globals[static_cast<std::size_t> (id)] = value; };

    // The instrument's own program type: its 29 quick-edit controls exist only under it.
    set (global::programType, stepValue (programTypeOfOwner, 20.9f));

    // Output: the instrument's "Level" scales the patch's own level (0.42) and the volume (controller 7)
    // starts at unity, so the master gain is 4 x 0.42^2 x 0.7071^2 = 0.35 (-9 dB). A voice then sits near
    // -28 dBFS RMS, a four-note chord of six sections (24 voices, the default voice limit) near -14 dBFS,
    // and even notes that several sections play in unison keep a few dB below full scale.
    set (global::level, 0.42f);
    set (global::volume, 0.7071f);
    set (global::transpose, 0.5f);
    set (global::fineTune, 0.5f);
    set (global::mono, 0.5f); // poly
    set (global::arpeggiator, 0.0f);

    // Keyboard mode and the two volume knobs: "Split", both halves at full volume.
    set (global::splitDual, 0.0f);
    set (global::volumeUpper, 1.0f);
    set (global::volumeBass, 1.0f);

    // LFO 1 is the vibrato: a free-running sine; the instrument's "Vibrato Speed" sets its rate
    // (0.75 = about 5.5 Hz).
    set (global::lfo1Wave, stepValue (2, 15.9f));
    set (global::lfo1Mode, 0.0f);
    set (global::lfo1Rate, 0.75f);
    set (global::lfo1Phase, 0.0f);

    for (int s = 0; s < sectionCount; ++s)
        image.parts.push_back (sectionPart (s, model));
    for (const auto& effect : effects)
        image.parts.push_back (effectPart (effect));
    return image;
}
