#include "content/generator/SectionVoicing.h"

namespace
{
using F = FormantStage;

// Sound design notes.
//
// Strings start from a sawtooth, brass from a pulse. Every section then goes through a fixed bank of
// resonances that does not follow the played note, so that, like a real instrument body, the timbre
// changes across the keyboard: low notes are rich in harmonics that reach the resonances, high notes
// thin out. The stages are
//   - a gentle high-pass below the section's range (the body does not radiate lower),
//   - one or two body resonances (the wood and air modes of strings, the bore of brass),
//   - for strings a mild dip between them, which keeps the sound from getting nasal,
//   - a two-stage low-pass that sets the section's brightness.
//
// Onsets: a bow needs a few tens of milliseconds before the string speaks, lips a little less, so even
// with the instrument's "Crescendo" at 0 (an instant envelope) a note starts softly and never clicks.
//
// Attack and release below are the part values of the model patches. The instrument's "Crescendo" and
// "Sustain Length" controls scale all six together, so what matters is their ratio: the low strings
// speak and die away a little more slowly than the violins, the trumpets are the quickest.
//
// The octave values sit at the middle of each section's three-step octave control: violins one octave
// up, contra basses one octave down, the others as played.
const std::array<SectionVoicing, sectionCount> voicings { {
    { "Viola",
      SourceWave::sawtooth,
      0.0f,
      { F { F::highPass, 110.0f, 0.7f, 0.0f }, F { F::peak, 340.0f, 1.4f, 4.0f }, F { F::peak, 900.0f, 1.0f, -2.5f },
        F { F::peak, 1700.0f, 1.2f, 4.0f }, F { F::lowPass, 5200.0f, 0.75f, 0.0f }, F { F::lowPass, 7000.0f, 0.6f, 0.0f } },
      0.032f,
      1.0f,
      0.33f,
      0.52f,
      0.5f,
      false },
    { "Violin",
      SourceWave::sawtooth,
      0.0f,
      { F { F::highPass, 170.0f, 0.7f, 0.0f }, F { F::peak, 460.0f, 1.5f, 3.0f }, F { F::peak, 1250.0f, 1.0f, -3.0f },
        F { F::peak, 2900.0f, 1.2f, 5.0f }, F { F::lowPass, 7000.0f, 0.75f, 0.0f }, F { F::lowPass, 9000.0f, 0.6f, 0.0f } },
      0.028f,
      0.9f,
      0.30f,
      0.50f,
      0.625f,
      false },
    { "Trumpet",
      SourceWave::pulse,
      0.28f,
      { F { F::highPass, 150.0f, 0.7f, 0.0f }, F { F::peak, 1300.0f, 1.1f, 6.0f }, F { F::peak, 2900.0f, 1.4f, 4.0f },
        F { F::lowPass, 7500.0f, 0.7f, 0.0f }, F {}, F {} },
      0.018f,
      0.8f,
      0.25f,
      0.44f,
      0.5f,
      false },
    { "Horn",
      SourceWave::pulse,
      0.42f,
      { F { F::highPass, 65.0f, 0.7f, 0.0f }, F { F::peak, 420.0f, 1.2f, 5.0f }, F { F::peak, 850.0f, 1.5f, 3.0f },
        F { F::lowPass, 2200.0f, 0.7f, 0.0f }, F { F::lowPass, 3200.0f, 0.6f, 0.0f }, F {} },
      0.024f,
      0.95f,
      0.31f,
      0.48f,
      0.5f,
      false },
    { "Contra Bass",
      SourceWave::sawtooth,
      0.0f,
      { F { F::highPass, 28.0f, 0.7f, 0.0f }, F { F::peak, 105.0f, 1.2f, 4.0f }, F { F::peak, 330.0f, 1.0f, -2.0f },
        F { F::peak, 700.0f, 1.0f, 2.5f }, F { F::lowPass, 2600.0f, 0.75f, 0.0f }, F { F::lowPass, 3600.0f, 0.6f, 0.0f } },
      0.040f,
      1.1f,
      0.40f,
      0.60f,
      0.375f,
      true },
    { "Cello",
      SourceWave::sawtooth,
      0.0f,
      { F { F::highPass, 55.0f, 0.7f, 0.0f }, F { F::peak, 220.0f, 1.3f, 4.0f }, F { F::peak, 560.0f, 1.0f, -2.0f },
        F { F::peak, 1100.0f, 1.1f, 3.0f }, F { F::lowPass, 4400.0f, 0.75f, 0.0f }, F { F::lowPass, 6000.0f, 0.6f, 0.0f } },
      0.036f,
      1.0f,
      0.36f,
      0.56f,
      0.5f,
      true },
} };
} // namespace

const std::array<SectionVoicing, sectionCount>& sectionVoicings()
{
    return voicings;
}
