#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class ControlEngine;
class ControlWrites;

// One parameter a quick-edit control moves.
struct MorrowControlTarget
{
    static constexpr int noParameter = -1; // an effect-relative id on a part that has no such parameter

    float base = 0.0f; // the parameter's value when the row was built
    float current = 0.0f; // the value the control last wrote
    int part = 0; // 0: global
    int parameter = 0; // unfolded id, or noParameter
};

enum class ControlRowKind : int
{
    normal = 0,
    label = 1, // one assignable global, named with its patch label
    crossfade = 2 // up to three parts crossfaded around the middle position
};

// How getControlText shows a row's value.
enum ControlDisplayStyle : int
{
    controlPercent = 0, // "%.0f %%" of 100 v (also every unlisted style)
    controlBipolarPercent = 1, // "%.0f %%" of 200 v - 100
    controlNamedPercent = 2, // "%s: %.0f %%" with the name
    controlParameterText = 3, // the first target's parameter text
    controlNamedAssignable = 4, // "%s: %s" with the name and the first target's assignable text
    controlAssignable = 5, // the first target's assignable text
    controlSingleParameter = 6, // style 3 with one target, else style 0
    controlStoredDecibels = 7 // "%.1f dB" from the row's stored value
};

// One quick-edit control: a normalised position that moves up to 24 engine parameters at once, relative
// to the values the patch gave them.
//
// Threads: a row is built and applied on the thread that sets the engine's parameters (which applies the
// writes a move hands back); the position is
// an atomic so that a text request from another thread reads a whole value.
class MorrowControl
{
public:
    static constexpr int maxTargets = 24;
    static constexpr std::size_t nameCapacity = 64;

    MorrowControl() noexcept { clear(); }

    // Back to a row that was never built.
    void clear() noexcept;

    // Builds the row. parts lists the target part numbers in order (0 = global; at most maxTargets are
    // used); parameterId is the id every target takes, except that an alternate id (>= 0) is taken by a
    // part that occurs earlier in the list, and the effect-relative ids (EffectRelativeId) pick a parameter of the
    // part's insert effect. A label row ignores parts and targets the global parameterId. name may be
    // null. scale below 0 selects range mode (minimum..maximum), else relative mode with that gain.
    void assign (const ControlEngine& engine, int displayStyle, const int* parts, int partCount, int parameterId,
                 ControlRowKind kind, const char* name, int alternateId, float minimum, float maximum, float scale);

    // Moves the targets to the position x (0..1): adds the value of each target to writes, for the engine
    // to apply.
    void apply (float x, ControlWrites& writes);

    // The row's text for value v (-1: the stored position).
    void getText (char* buffer, std::size_t capacity, float v, const ControlEngine& engine) const;

    bool isInUse() const noexcept { return inUse != 0; }
    float getValue() const noexcept { return value.load (std::memory_order_relaxed); }
    float getMean() const noexcept { return mean; }
    int getTargetCount() const noexcept { return targetCount; }
    const MorrowControlTarget& getTarget (int i) const noexcept;
    const char* getName() const noexcept { return name.data(); }
    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    float getScale() const noexcept { return scale; }
    ControlRowKind getMode() const noexcept { return mode; }
    int getDisplayStyle() const noexcept { return displayStyle; }

private:
    void applyCrossfade (float x, ControlWrites& writes);
    void applyNormal (float x, ControlWrites& writes);
    static void write (MorrowControlTarget& target, float newValue, ControlWrites& writes);
    int targetParameter (const ControlEngine& engine, const int* parts, int index, int parameterId,
                         int alternateId) const noexcept;

    std::atomic<float> value { 0.0f };
    float mean = 0.0f;
    std::array<MorrowControlTarget, maxTargets> targets {};
    int targetCount = 0;
    std::array<char, nameCapacity> name {};
    float minimum = 0.0f;
    float maximum = 0.0f;
    float scale = 0.0f;
    ControlRowKind mode = ControlRowKind::normal;
    int inUse = 0;
    int displayStyle = 0;
};
