// Keeps the JUCE library target non-empty; the module sources come from JUCE's module targets.
