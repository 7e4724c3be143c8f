#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Numbers and layouts of the VST 2.4 binary interface that the free VST2 header the client is built against
// does not know. That header names a number it has not verified with a placeholder (100000 plus its own line
// number), which no host sends and no host understands, and gives the flags it does not know the value 0.
// Every such name the client uses is given here with its VST 2.4 value, and the client's copy uses these:
//
//   host to plug-in (dispatcher)     effSetBypass, effGetTailSize, effGetParameterProperties (absent from the
//                                    header), effKeysRequired, effGetNumMidiInputChannels/OutputChannels
//   plug-in to host (audioMaster)    audioMasterIOChanged, audioMasterUpdateDisplay, audioMasterVendorSpecific
//   pin flags                        kVstPinIsActive, kVstPinIsStereo, kVstPinUseSpeaker
//   time info                        the SMPTE frame rates, and where smpteOffset and smpteFrameRate lie
//
// The header's other numbers that the client uses are the VST 2.4 values already. Its speaker types beyond
// mono and stereo are placeholders too; the instrument's only bus is a stereo output, so the client never
// names one of them to a host and never takes one a host offers (it refuses any layout but stereo).
namespace vantor::vst2
{
// --- Host to plug-in: dispatcher opcodes -------------------------------------------------------------------
inline constexpr int effSetBypass = 44;
inline constexpr int effGetTailSize = 52;
inline constexpr int effGetParameterProperties = 56;
inline constexpr int effKeysRequired = 57;
inline constexpr int effGetNumMidiInputChannels = 78;
inline constexpr int effGetNumMidiOutputChannels = 79;
// The highest opcode of the interface (effGetNumMidiOutputChannels).
inline constexpr int kLastEffectOpcode = 79;

// --- Plug-in to host: audioMaster opcodes ------------------------------------------------------------------
inline constexpr int audioMasterIOChanged = 13;
inline constexpr int audioMasterVendorSpecific = 35;
inline constexpr int audioMasterUpdateDisplay = 42;
// The highest opcode of the interface (audioMasterGetInputSpeakerArrangement).
inline constexpr int kLastHostOpcode = 49;

// --- Pin properties (effGetInputProperties, effGetOutputProperties) ----------------------------------------
inline constexpr std::int32_t kPinIsActive = 1 << 0;
inline constexpr std::int32_t kPinIsStereo = 1 << 1; // set on the first pin of a stereo pair
inline constexpr std::int32_t kPinUseSpeaker = 1 << 2; // the arrangement type is valid

// --- Time info (audioMasterGetTime) ------------------------------------------------------------------------
inline constexpr int kSmpte24fps = 0;
inline constexpr int kSmpte25fps = 1;
inline constexpr int kSmpte2997fps = 2;
inline constexpr int kSmpte30fps = 3;
inline constexpr int kSmpte2997dfps = 4;
inline constexpr int kSmpte30dfps = 5;
inline constexpr int kSmpteFilm16mm = 6;
inline constexpr int kSmpteFilm35mm = 7;
inline constexpr int kSmpte239fps = 10;
inline constexpr int kSmpte249fps = 11;
inline constexpr int kSmpte599fps = 12;
inline constexpr int kSmpte60fps = 13;

// The time info is eight doubles, the time signature's two 32-bit integers, then smpteOffset and
// smpteFrameRate; the free header puts two fields of its own there and the SMPTE fields past the end of the
// structure a host hands over.
inline constexpr std::size_t kTimeInfoSmpteOffsetAt = 8 * sizeof (double) + 2 * sizeof (std::int32_t);
inline constexpr std::size_t kTimeInfoSmpteFrameRateAt = kTimeInfoSmpteOffsetAt + sizeof (std::int32_t);

// The whole VST 2.4 time info: the eight doubles, then six 32-bit integers (the signature, the SMPTE pair, the
// samples to the next clock and the flags).
inline constexpr std::size_t kTimeInfoBytes = 8 * sizeof (double) + 6 * sizeof (std::int32_t);

inline std::int32_t timeInfoField (const void* timeInfo, std::size_t offset) noexcept
{
    std::int32_t value = 0;
    std::memcpy (&value, static_cast<const char*> (timeInfo) + offset, sizeof (value));
    return value;
}

// --- Parameter properties (effGetParameterProperties) ------------------------------------------------------
inline constexpr std::int32_t kParameterIsSwitch = 1 << 0;
inline constexpr std::int32_t kParameterUsesIntegerMinMax = 1 << 1;
inline constexpr std::int32_t kParameterUsesFloatStep = 1 << 2;
inline constexpr std::int32_t kParameterUsesIntStep = 1 << 3;
inline constexpr std::int32_t kParameterSupportsDisplayIndex = 1 << 4;
inline constexpr std::int32_t kParameterSupportsDisplayCategory = 1 << 5;
inline constexpr std::int32_t kParameterCanRamp = 1 << 6;

inline constexpr int kMaxLabelLength = 64;
inline constexpr int kMaxShortLabelLength = 8;
inline constexpr int kMaxCategoryLabelLength = 24;

// The structure the host hands to effGetParameterProperties, laid out as the interface lays it out.
struct ParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kMaxLabelLength];
    std::int32_t flags;
    std::int32_t minInteger;
    std::int32_t maxInteger;
    std::int32_t stepInteger;
    std::int32_t largeStepInteger;
    char shortLabel[kMaxShortLabelLength];
    std::int16_t displayIndex;
    std::int16_t category; // 1-based; 0: none
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[kMaxCategoryLabelLength];
    char future[16];
};
static_assert (sizeof (ParameterProperties) == 152, "the interface's parameter properties are 152 bytes");
static_assert (offsetof (ParameterProperties, flags) == 76 && offsetof (ParameterProperties, shortLabel) == 96
                   && offsetof (ParameterProperties, categoryLabel) == 112,
               "the fields lie where the interface puts them");
} // namespace vantor::vst2
