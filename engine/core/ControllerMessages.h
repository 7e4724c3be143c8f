#pragma once

#include <atomic>

class GlobalParameters;
class Morrow;
class MorrowNotes;
class MorrowOwner;
class PartWalk;
struct MorrowControllers;
struct MorrowSharedState;
struct ProgramLayout;

// What the engine does with control-change and pitch-bend messages: the controller map of the program type
// (a mapped controller writes a parameter through the engine), the built-in controllers (mod wheel and the
// rotary-speaker part of program type 8, breath, expression, the pedals, portamento, the all-notes and reset
// controllers, the step values), and the bend with its ranges (the host's or the global parameters', the
// semitone-step and harmonic modes, the rotary-speaker switch of program type 3). Audio side.
class ControllerMessages
{
public:
    // What the messages read and drive of the engine; every member outlives this object.
    struct Links
    {
        Morrow& engine; // parameter writes (routed as any writer's) and the parts
        MorrowNotes& notes;
        MorrowControllers& controllers;
        MorrowSharedState& shared;
        const GlobalParameters& globalParams;
        const PartWalk& partWalk;
        const ProgramLayout& program;
        MorrowOwner& owner;
    };

    explicit ControllerMessages (const Links& engineLinks) noexcept : links (engineLinks) {}

    ControllerMessages (const ControllerMessages&) = delete;
    ControllerMessages& operator= (const ControllerMessages&) = delete;

    void controlChange (int controller, int value);
    void pitchBend (int lsb, int msb);

    // Expression at full: the controller, its gain and the levels of the parts that take it.
    void resetExpression() { setExpression (1.0f, 1.0f); }

    // Structure writer: a new patch looks for its mod-wheel effect part again.
    void forgetModWheelEffectPart() noexcept { modWheelEffectPart.store (-1, std::memory_order_relaxed); }

private:
    // The expression source and the gain every part that is not an Effect part takes into its level.
    void setExpression (float expression, float gain);
    // Sets a parameter of the first unmuted Effect part in use whose effect is one of the two.
    void setEffectParameterById (int effectA, int effectB, int parameter, float value);

    const Links links;
    std::atomic<int> modWheelEffectPart { -1 }; // 1-based part of program type 8's mod-wheel effect, -1: not looked for yet
};
