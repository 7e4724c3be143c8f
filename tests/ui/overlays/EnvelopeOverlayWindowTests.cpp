// The keyboard focus moves only inside a window on the desktop; runs under Xvfb.
#include "tests/support/MessagePump.h"
#include "ui/overlays/TouchEnvelopeOverlay.h"

#include <gtest/gtest.h>

using namespace vantor::test;

// Emits a handle's touch signal and waits for the matching field to take the keyboard focus. The
// pitch case expects pitchSustain.
TEST (EnvelopeOverlayWindow, TouchingAGraphHandleFocusesItsField)
{
    struct Case
    {
        TouchEnvelope::Type type;
        int handle;
        EnvelopeOverlayField field;
    };
    for (const auto& c : { Case { TouchEnvelope::Type::ADSR, TouchEnvelope::sustainIndex, EnvelopeOverlayField::sustain },
                           Case { TouchEnvelope::Type::Pitch, TouchEnvelope::pitchDecaySustainIndex,
                                  EnvelopeOverlayField::pitchSustain } })
    {
        SCOPED_TRACE ((int) c.type);
        // Declared before the overlay, which receives its address, so it is destroyed after it.
        NullOverlaySupport support;
        TouchEnvelopeOverlay overlay (&support, "Env", c.type, 0.0f);
        overlay.setBounds (0, 0, 1280, 800);
        overlay.addToDesktop (0);
        overlay.setVisible (true);
        overlay.toFront (true);
        // The window must hold the focus before the handle is touched, or no field inside it could
        // gain it.
        ASSERT_TRUE (
            pumpMessagesUntil ([&] { return overlay.getPeer() != nullptr && overlay.getPeer()->isFocused(); }, 3000));

        auto& field = overlay.getField (c.field);
        overlay.envelope.handleTouched[(size_t) c.handle].emit();
        // Passing false means the field itself must have the focus, not one of its children.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return field.hasKeyboardFocus (false); }, 2000));
        overlay.removeFromDesktop();
    }
}
