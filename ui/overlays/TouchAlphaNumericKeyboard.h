#pragma once

#include "ui/overlays/TouchKeyboard.h"

#include <functional>
#include <map>
#include <unordered_map>

// The on-screen text keyboard: 29 character keycaps whose labels follow the current page (lower case, upper
// case, numbers, symbols), a Shift key (one shot, or locked by a double tap within 200 ms), an Alt key
// between the letter and number pages, a space bar, an erase key and DO IT. The typeable characters can be
// restricted: keys outside the set are disabled and pages that offer nothing are skipped. Message thread
// only.
class TouchAlphaNumericKeyboard : public TouchKeyboard, public HWFocusable
{
public:
    enum KeycapPages : juce::int64
    {
        LowerCase = 0,
        UpperCase = 1,
        Numbers = 2,
        Symbols = 3
    };

    enum ShiftState : juce::uint8
    {
        Off = 0,
        Once = 1,
        Locked = 2
    };

    static constexpr juce::int64 doubleTapNanoseconds = 200000000;

    struct KeyLabel
    {
        juce::String text;
        bool enabled = true;
    };

    using KeyDefinition = std::unordered_map<juce::int64, KeyLabel>;

    struct PageState
    {
        Property<KeycapPages, LockingPolicies::RecursiveMutexLocking> page { LowerCase };
        ShiftState shiftState = Off;
        std::map<KeycapPages, bool> pageEnabled {
            { LowerCase, true }, { UpperCase, true }, { Numbers, true }, { Symbols, true }
        };

        void setShiftState (ShiftState s);
        bool isEnabled (KeycapPages p) const { return pageEnabled.at (p); }
    };

    class Keycap : public TouchKeyboard::BasicButtonBase
    {
    public:
        using BasicButtonBase::BasicButtonBase;
        virtual void pageChanged (KeycapPages page);
        void paint (juce::Graphics&) override;
    };

    class AlphaNumericKeycap : public Keycap
    {
    public:
        AlphaNumericKeycap (KeyDefinition labels, PageState* state);
        bool isKeyDown() const override;
        void trigger() override;
        void pageChanged (KeycapPages page) override;
        void paint (juce::Graphics&) override;
        const KeyLabel* currentLabel() const;
        KeyDefinition labels;

    private:
        PageState* state;
    };

    class AltKeycap : public Keycap
    {
    public:
        explicit AltKeycap (PageState* s) : Keycap ("Alt"), state (s) {}
        void paint (juce::Graphics&) override;

    private:
        PageState* state;
    };

    class ShiftKeycap : public Keycap
    {
    public:
        explicit ShiftKeycap (PageState* s) : Keycap ("Shift"), state (s) {}
        void paint (juce::Graphics&) override;

    private:
        PageState* state;
    };

    class SpaceKeycap : public Keycap
    {
    public:
        SpaceKeycap() : Keycap ("Space") {}
        void trigger() override { pressed.emit (" "); }
        void paint (juce::Graphics&) override;
    };

    class ImageKeycap : public Keycap
    {
    public:
        ImageKeycap (const juce::String& name, juce::Image i) : Keycap (name), image (std::move (i)) {}
        void paint (juce::Graphics&) override;
        juce::Image image;
    };

    class DoItKeycap : public Keycap
    {
    public:
        DoItKeycap() : Keycap ("DO IT") {}
        void paint (juce::Graphics&) override;
    };

    // The built-in key definitions, built once.
    static const std::vector<KeyDefinition>& keyDefinitions();

    TouchAlphaNumericKeyboard();
    ~TouchAlphaNumericKeyboard() override;

    void createKeycaps (const std::vector<KeyDefinition>& definitions);
    void setAllowedCharacters (const juce::String& allowed);

    void keycapTyped (const juce::String& text);
    void altPressed();
    void shiftPressed();
    void pageChanged (KeycapPages page);

    void resized() override;

    // Nanoseconds of a monotonic clock; tests put their own clock in its place.
    std::function<juce::int64()> clock;

    PageState pageState;
    int numCharacterKeycaps() const noexcept { return (int) keycaps.size(); }
    AlphaNumericKeycap& getKeycap (int i) const { return *keycaps[(size_t) i].first; }
    TouchTarget& getKeycapTarget (int i) const { return *keycaps[(size_t) i].second; }
    // The keycap showing that label on the current page; null when none does.
    AlphaNumericKeycap* findKeycap (const juce::String& label) const;
    Keycap& getAltKey() const noexcept { return *alt.second; }
    Keycap& getShiftKey() const noexcept { return *shift.second; }
    Keycap& getSpaceKey() const noexcept { return *space.second; }
    Keycap& getEraseKey() const noexcept { return *erase.second; }
    Keycap& getDoItKey() const noexcept { return *doIt.second; }
    TouchTarget& getSpaceTarget() const noexcept { return *space.first; }

private:
    template <typename K>
    using Pair = std::pair<std::unique_ptr<TouchTarget>, std::unique_ptr<K>>;

    bool isLetterPage() const { return pageState.page.get() == LowerCase || pageState.page.get() == UpperCase; }
    void refreshKeyTarget (Keycap& key);

    std::vector<std::pair<std::unique_ptr<AlphaNumericKeycap>, std::unique_ptr<TouchTarget>>> keycaps;
    Pair<AltKeycap> alt;
    Pair<ShiftKeycap> shift;
    Pair<SpaceKeycap> space;
    Pair<ImageKeycap> erase;
    Pair<DoItKeycap> doIt;
    juce::int64 lastShiftTapTime = 0;
};
