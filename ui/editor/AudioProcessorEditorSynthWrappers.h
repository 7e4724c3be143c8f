#pragma once

#include "platform/UrlLauncher.h"
#include "runtime/Property.h"
#include "ui/editor/AboutWindow.h"
#include "ui/editor/UpdateOfferWindow.h"
#include "ui/editor/EditorEnvironment.h"
#include "ui/editor/EditorPluginAdapter.h"
#include "ui/editor/EditorProgramList.h"
#include "ui/editor/FileNameFieldFocus.h"
#include "ui/editor/KeyboardFocusKeeper.h"
#include "ui/editor/Rb07LookAndFeel.h"
#include "ui/pages/GuiScriptablePage.h"
#include "ui/pages/ImageLoadingPool.h"
#include "ui/widgets/PluginPresetComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// The plug-in's editor: a 35-pixel top bar with the main-menu button and the preset bar, and under it
// the page built from the instance's page description at the page-file scale times the user's scale.
// Menus, choosers and message boxes are asynchronous; every dialog it opens is its own and goes with it. Message
// thread only.
class AudioProcessorEditorSynthWrappers : public juce::AudioProcessorEditor,
                                          private juce::ComboBox::Listener,
                                          private juce::Button::Listener,
                                          public TypedSignalListener<void>
{
public:
    static constexpr int topBarHeight = 35;
    static constexpr const char* presetExtension = ".mrl";

    using UpdateInfo = CheckForUpdates::UpdateInfo;

    AudioProcessorEditorSynthWrappers (juce::AudioProcessor& processor, PageDescription description,
                                       std::unique_ptr<EditorEnvironment> environment, float pageFileScale);
    ~AudioProcessorEditorSynthWrappers() override;

    // The pending update offer; the instance keeps it in step with its update checker.
    Property<std::optional<UpdateInfo>, LockingPolicies::UIThreadOnly> updateInfo;

    // Rebuilds the page at `factor` (one of the Scale menu's) and stores it as "GUI Scale".
    void setScale (float factor);
    float getGuiScale() const noexcept { return guiScale; }

    void selectPreset (int index);
    void selectPreviousPreset();
    void selectNextPreset();

    // The main menu as it would show now; showMainMenu shows it at the mouse.
    juce::PopupMenu buildMainMenu();
    void showMainMenu();
    enum MenuItemIds
    {
        loadPresetId = 1,
        savePresetId,
        userGuideId,
        aboutId,
        firstScaleId = 100
    };
    void performMenuItem (int itemId);

    // The user guide's address; empty when none is configured.
    juce::String getUserGuideAddress();

    void loadPresetWithChooser();
    void savePresetWithChooser();
    // What the choosers do with the chosen file.
    void loadPresetFromFile (const juce::File& file);
    void savePresetToFile (juce::File file);

    void showAboutWindow();
    AboutWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }
    // What keeps the keys of the save chooser with its name field; null before the first save.
    FileNameFieldFocus* getNameFieldFocus() const noexcept { return nameFieldFocus.get(); }

    void showUpdateDialog (const std::optional<UpdateInfo>& offer);
    void dismissUpdateOffer();
    UpdateOfferWindow* getUpdateWindow() const noexcept { return updateWindow.get(); }
    // The update window's button with that return value (0 "Download update", 1 "Remind me later").
    juce::TextButton* getUpdateButton (int returnValue) const;

    GuiScriptablePage* getPage() const noexcept { return page.get(); }
    // The editor's view of its processor; null when the instance gives no queues to reach it by.
    EditorPluginAdapter* getAdapter() const noexcept { return adapter.get(); }
    NumericDataModel<juce::String>& getDataModel() const noexcept { return *dataModel; }
    PluginPresetComponent& getPresetBar() noexcept { return presetBar; }
    juce::Button& getMainMenuButton() noexcept { return mainMenuButton; }
    void refillPresetBox();

    // The last failure shown in a message box: title and text.
    std::pair<juce::String, juce::String> getLastMessage() const { return lastMessage; }
    // The message box on screen; null when none is.
    juce::AlertWindow* getMessageBox() const noexcept { return messageBox.get(); }

    // How browser windows are started (tests record instead).
    vantor::platform::ProgramStarter programStarter = nullptr;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

private:
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void showMessage (const juce::String& title, const juce::String& text);
    bool openAddress (const juce::String& address, const juce::String& allowedBase);
    juce::PluginDescription describe() const;

    // Refreshes the preset box after a program change or a state restore.
    class ProcessorChangeListener final : public PluginWrapperListener
    {
    public:
        explicit ProcessorChangeListener (AudioProcessorEditorSynthWrappers& e) : editor (e) {}
        void processorChangedOnMessageThread (PluginWrapper*) override { editor.refillPresetBox(); }

    private:
        AudioProcessorEditorSynthWrappers& editor;
    };

    void createDataModel();

    // The image workers the page loads with, held while the editor lives (the first member: released last).
    std::shared_ptr<ThreadPool> imageWorkers = ThreadPool::imageLoading();
    std::unique_ptr<Rb07LookAndFeel> lookAndFeel;
    PluginPresetComponent presetBar;
    juce::ImageButton mainMenuButton;
    std::unique_ptr<UpdateOfferWindow> updateWindow;
    std::unique_ptr<EditorEnvironment> environment;
    std::unique_ptr<EditorPluginAdapter> adapter;
    ProcessorChangeListener processorChangeListener { *this };
    std::unique_ptr<NumericDataModel<juce::String>> dataModel;
    std::unique_ptr<GuiScriptablePage> page;
    PageDescription description;
    float pageFileScale;
    float guiScale = 0.0f;
    std::unique_ptr<AboutWindow> aboutWindow;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<FileNameFieldFocus> nameFieldFocus;
    std::unique_ptr<juce::AlertWindow> messageBox;
    bool listeningToUpdates = false;
    std::pair<juce::String, juce::String> lastMessage;
    KeyboardFocusKeeper focusKeeper { *this };
};
