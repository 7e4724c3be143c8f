/*
 * Runs the plug-in's editor: a top bar with the main menu and the preset box, above a page that is
 * built anew for every change of scale. The constructor makes the data model first, because the
 * preset box and the page both draw on what it sets up. Clicks and choices then go to the
 * environment, which handles files, the preset list and the stored scale, or to the processor
 * through the adapter. The editor owns its dialogs, and callbacks that may arrive late hold a
 * SafePointer, so they do nothing once the editor is gone.
 */
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"

#include "platform/DebugOutput.h"
#include "ui/editor/EditorScale.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/model/PluginParameterModels.h"

namespace
{
constexpr Palette::ColourId backgroundColourId = 72;
// The About box shows this text and not the version in the plug-in's description, so changing the
// version there does not change the box.
constexpr const char* runningVersion = "1.1.0";

// Three horizontal bars, 2 pixels high, on an 11 x 10 image.
juce::Image menuButtonImage()
{
    // The image starts out transparent, so only the bars are drawn: rows 1-2, 4-5 and 7-8, with
    // one clear row around and between them.
    juce::Image image (juce::Image::ARGB, 11, 10, true);
    for (const int y : { 1, 4, 7 })
        for (int dy = 0; dy < 2; ++dy)
            for (int x = 0; x < 11; ++x)
                image.setPixelAt (x, y + dy, juce::Colour (0xffd2c9b8));
    return image;
}
} // namespace

AudioProcessorEditorSynthWrappers::AudioProcessorEditorSynthWrappers (juce::AudioProcessor& p,
                                                                      PageDescription pageDescription,
                                                                      std::unique_ptr<EditorEnvironment> env,
                                                                      float fileScale)
    : juce::AudioProcessorEditor (p),
      lookAndFeel (std::make_unique<Rb07LookAndFeel>()),
      environment (std::move (env)),
      description (std::move (pageDescription)),
      pageFileScale (fileScale)
{
    // The environment is used without a null check from here on, beginning with createDataModel,
    // so the caller has to pass one.
    jassert (environment != nullptr);

    setLookAndFeel (lookAndFeel.get());
    // Also the default look, so that windows outside the editor's own component tree can pick it
    // up. The destructor takes it back.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    addAndMakeVisible (presetBar);
    presetBar.getUpDownButton().previousClicked.connect ([this] { selectPreviousPreset(); }, this);
    presetBar.getUpDownButton().nextClicked.connect ([this] { selectNextPreset(); }, this);
    presetBar.getComboBox().addListener (this);
    presetBar.getComboBox().setTextWhenNoChoicesAvailable ("(no presets available)");

    const auto image = menuButtonImage();
    mainMenuButton.setImages (false, false, true, image, 1.0f, juce::Colours::transparentBlack, image, 1.0f,
                              juce::Colour (0xffd3d3d3), image, 1.0f, juce::Colour (0xffffffff), 0.0f);
    mainMenuButton.addListener (this);
    addAndMakeVisible (mainMenuButton);

    createDataModel();
    refillPresetBox();

    // A first size with just the top bar; setScale sets the real one once it has built the page
    // and measured it.
    setSize (400, topBarHeight);
    setScale (EditorScale::sanitise (environment->readGuiScale()));
}

AudioProcessorEditorSynthWrappers::~AudioProcessorEditorSynthWrappers()
{
    setLookAndFeel (nullptr);
    // Disconnected early, so that no update offer can arrive while the members are being taken
    // down.
    updateInfo.disconnect (this);

    if (updateWindow != nullptr)
    {
        updateWindow->setVisible (false);
        updateWindow->removeFromDesktop();
    }

    // Its dialogs go first, while the window they belong to is still there.
    messageBox.reset();
    nameFieldFocus.reset();
    chooser.reset();
    aboutWindow.reset();
    // The page was built on a reference to the data model, so it must go before the model does.
    page.reset();
    dataModel.reset();
    if (adapter != nullptr)
        adapter->remove (processorChangeListener);
    adapter.reset();
    updateWindow.reset();
    presetBar.getComboBox().removeListener (this);

    // Another editor may have installed its own default look since, and that one must stay.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // Last, because the editor and its dialogs used this look until now.
    lookAndFeel.reset();
}

void AudioProcessorEditorSynthWrappers::createDataModel()
{
    // The adapter comes first and goes last: the data model's elements hold on to it.
    try
    {
        auto* instance = dynamic_cast<juce::AudioPluginInstance*> (&processor);
        // Without a plug-in instance or queues the adapter stays null and the empty model below is
        // used, so every user of the adapter has to allow for null.
        if (auto* queues = environment->getQueues(); instance != nullptr && queues != nullptr)
        {
            // The editor never owns its processor: the shared pointer's deleter does nothing.
            std::shared_ptr<juce::AudioPluginInstance> unowned (instance, [] (juce::AudioPluginInstance*) {});
            adapter = std::make_unique<EditorPluginAdapter> (std::move (unowned), *queues);
            adapter->add (processorChangeListener);
            dataModel = std::make_unique<QrxPluginDataModel> (*queues, adapter.get());
        }
    }
    catch (const std::exception& failure)
    {
        vantor::platform::debugOutput (failure.what());
        // A failure may come after the adapter was made. Both are dropped, model first, so that no
        // half-built pair remains.
        dataModel.reset();
        adapter.reset();
    }

    // From here on dataModel is never null; setScale relies on that when it dereferences it.
    if (dataModel == nullptr)
        dataModel = std::make_unique<EmptyDataModel>();
}

juce::PluginDescription AudioProcessorEditorSynthWrappers::describe() const
{
    juce::PluginDescription d;
    // A processor that is not a plug-in instance can give only its name, so the maker and the
    // other fields stay empty.
    if (auto* instance = dynamic_cast<juce::AudioPluginInstance*> (&processor))
        instance->fillInPluginDescription (d);
    else
        d.name = d.descriptiveName = processor.getName();
    return d;
}

void AudioProcessorEditorSynthWrappers::setScale (float factor)
{
    // Choosing the current scale again neither rebuilds the page nor writes the setting.
    if (factor == guiScale)
        return;

    guiScale = factor;
    environment->writeGuiScale ((double) factor);

    // Only the old viewport leaves the editor here; the old page itself lives until the new one
    // has been built and takes its place.
    if (page != nullptr)
        removeChildComponent (&page->getViewport());

    // The two scales multiply: a file scale of 0.5 with a chosen factor of 1.5 builds the page at
    // 0.75.
    auto newPage = std::make_unique<GuiScriptablePage> (description.withScale (pageFileScale * factor), *dataModel, -1,
                                                        nullptr);
    page = std::move (newPage);

    // The page's replacement texts and its local store enter the data model with every page built.
    if (auto* pluginModel = dynamic_cast<QrxPluginDataModel*> (dataModel.get()))
        pluginModel->getModifiers().initialise (description);

    addAndMakeVisible (page->getViewport());
    const auto [width, height] = EditorScale::editorSize (page->getVisibleArea().getWidth(), page->getRequiredHeight(),
                                                          topBarHeight);
    setSize (width, height);
    // setSize calls resized only when the size changes, but the new page's viewport needs its
    // bounds in any case.
    resized();
}

void AudioProcessorEditorSynthWrappers::paint (juce::Graphics& g)
{
    g.fillAll (Palette::getColour (backgroundColourId));
}

void AudioProcessorEditorSynthWrappers::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (page != nullptr)
        page->getViewport().setBounds (0, topBarHeight, w, std::max (0, h - topBarHeight));

    mainMenuButton.setBounds (6, 6, 23, 23);

    // The preset bar is 300 wide and centred, but never starts left of 35, clear of the menu
    // button that ends at 29. It shrinks to keep 6 pixels free on the right: an editor 400 wide
    // gives x 50 and width 300, one 340 wide gives x 35 and width 299.
    const auto x = std::max ((w - 300) / 2, 35);
    const auto width = w - 6 < x + 300 ? w - x - 6 : 300;
    presetBar.setBounds (x, 3, std::max (0, width), 30);
}

void AudioProcessorEditorSynthWrappers::parentHierarchyChanged()
{
    // This is called for every change of parent, so the flag keeps the editor from connecting
    // twice. A hidden editor waits for a later call.
    if (! isVisible() || listeningToUpdates)
        return;

    listeningToUpdates = true;
    updateInfo.connect ([this] (const std::optional<UpdateInfo>& offer) { showUpdateDialog (offer); }, this);
    // An offer may have arrived before the connection was made, so the present value is looked at
    // once as well.
    showUpdateDialog (updateInfo.get());
}

void AudioProcessorEditorSynthWrappers::comboBoxChanged (juce::ComboBox* box)
{
    // Item ids are the program index plus 1, because JUCE keeps id 0 for "nothing selected": id 3
    // selects program 2.
    if (box == &presetBar.getComboBox() && box->getSelectedId() != 0)
        selectPreset (box->getSelectedId() - 1);
}

void AudioProcessorEditorSynthWrappers::buttonClicked (juce::Button* button)
{
    if (button == &mainMenuButton)
        showMainMenu();
}

void AudioProcessorEditorSynthWrappers::refillPresetBox()
{
    auto& box = presetBar.getComboBox();
    const EditorProgramList programs (processor, adapter.get());
    fillPresetComboBox (box, programs);

    // An empty list says so in the box itself, not only in its (empty) pop-up.
    box.setTextWhenNothingSelected (programs.getNumPrograms() > 0 ? juce::String()
                                                                  : juce::String ("(no presets available)"));
    // Clears a name left from before so that the text for an empty list can show. It sends no
    // notification, so comboBoxChanged is not called.
    if (programs.getNumPrograms() <= 0)
        box.setText ({}, juce::dontSendNotification);
}

void AudioProcessorEditorSynthWrappers::selectPreset (int index)
{
    // Without a preset list there is no file to look up, so the choice is ignored.
    if (! environment->hasPresetList())
        return;

    if (environment->presetFileExists (index))
    {
        // Through the adapter, which has a VST3 host read the new values again.
        if (adapter != nullptr)
            adapter->setCurrentProgram (index);
        else
            processor.setCurrentProgram (index);
        refillPresetBox();
        return;
    }

    // The file has gone since the list was read. The current program is left alone, and the list
    // is read again so that the box matches the files.
    environment->rescanPresets();
    refillPresetBox();
    showMessage ("Load Error", "Preset file no longer exists.");
}

void AudioProcessorEditorSynthWrappers::selectPreviousPreset()
{
    const auto n = processor.getCurrentProgram();
    // The arrows stop at both ends and do not wrap around: nothing comes before program 0, and
    // with 8 programs nothing follows program 7.
    if (n <= 0)
        return;

    selectPreset (n - 1);
}

void AudioProcessorEditorSynthWrappers::selectNextPreset()
{
    const auto n = processor.getCurrentProgram();
    if (n + 1 >= processor.getNumPrograms())
        return;

    selectPreset (n + 1);
}

juce::String AudioProcessorEditorSynthWrappers::getUserGuideAddress()
{
    const auto base = environment->getUserGuideBaseAddress().trim();
    // An empty result means there is no guide to offer; buildMainMenu greys out the menu item for
    // it.
    if (httpsHostOf (base).isEmpty())
        return {};

    // A plug-in named "Deep Bass" gets the file "deepbass.pdf". Trailing slashes are cut from the
    // base below so that the joined address has just one there.
    const auto file = describe().name.toLowerCase().removeCharacters (" ");
    return base.trimCharactersAtEnd ("/") + "/user-guides/" + file + ".pdf";
}

juce::PopupMenu AudioProcessorEditorSynthWrappers::buildMainMenu()
{
    juce::PopupMenu scales;
    for (std::size_t i = 0; i < EditorScale::factors.size(); ++i)
    {
        const auto factor = EditorScale::factors[i];
        // The id carries the position in the factor table, which performMenuItem turns back into
        // the factor. The current scale is ticked.
        scales.addItem (firstScaleId + (int) i, EditorScale::menuText (factor), true, factor == guiScale);
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (lookAndFeel.get());
    // A disabled item that serves as the menu's title and cannot be chosen.
    menu.addItem (-1, describe().name, false);
    menu.addSubMenu ("Scale", scales);
    menu.addItem (loadPresetId, "Load Preset...");
    menu.addItem (savePresetId, "Save Preset...");
    menu.addItem (userGuideId, "Open User Guide...", getUserGuideAddress().isNotEmpty());
    menu.addItem (aboutId, "About...");
    return menu;
}

void AudioProcessorEditorSynthWrappers::showMainMenu()
{
    buildMainMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                   [safe = juce::Component::SafePointer (this)] (int result)
                                   {
                                       // The menu returns at once and answers later, perhaps after
                                       // the editor has closed; 0 means that it was dismissed
                                       // without a choice.
                                       if (safe != nullptr && result != 0)
                                           safe->performMenuItem (result);
                                   });
}

void AudioProcessorEditorSynthWrappers::performMenuItem (int itemId)
{
    // The scale ids form a block that is tested before the switch, so the other menu ids have to
    // lie outside it.
    if (itemId >= firstScaleId && itemId < firstScaleId + (int) EditorScale::factors.size())
    {
        setScale (EditorScale::factors[(std::size_t) (itemId - firstScaleId)]);
        return;
    }

    switch (itemId)
    {
        case loadPresetId: loadPresetWithChooser(); break;
        case savePresetId: savePresetWithChooser(); break;
        case userGuideId: openAddress (getUserGuideAddress(), environment->getUserGuideBaseAddress()); break;
        case aboutId: showAboutWindow(); break;
        default: break;
    }
}

bool AudioProcessorEditorSynthWrappers::openAddress (const juce::String& address, const juce::String& allowedBase)
{
    // Each caller passes the base that its address has to match: the user guide's or the update
    // feed's. A refused address starts no program and returns false.
    if (! isAllowedRemoteAddress (address, allowedBase))
        return false;

    return vantor::platform::openInBrowser (address.toStdString(), programStarter);
}

void AudioProcessorEditorSynthWrappers::showMessage (const juce::String& title, const juce::String& text)
{
    lastMessage = { title, text };
    // The box is the editor's own, not the modal manager's: it closes with the editor.
    messageBox = std::make_unique<juce::AlertWindow> (title, text, juce::MessageBoxIconType::WarningIcon,
                                                      getTopLevelComponent());
    messageBox->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey),
                           juce::KeyPress (juce::KeyPress::escapeKey));
    messageBox->setLookAndFeel (lookAndFeel.get());
    // The callback of an earlier box can come after a newer one has taken its place. Comparing
    // with the box it was made for keeps it from closing the newer one.
    const juce::Component::SafePointer<juce::AlertWindow> shown (messageBox.get());
    messageBox->enterModalState (true,
                                 juce::ModalCallbackFunction::create (
                                     [safe = juce::Component::SafePointer (this), shown] (int)
                                     {
                                         if (safe != nullptr && shown != nullptr && safe->messageBox.get() == shown)
                                             safe->messageBox.reset();
                                     }),
                                 false);
}

void AudioProcessorEditorSynthWrappers::loadPresetWithChooser()
{
    // JUCE's own chooser, not a program of the desktop's: it uses the editor's look and keys, and it goes when
    // the editor goes.
    chooser = std::make_unique<juce::FileChooser> ("Load Preset", environment->getPresetFolder(),
                                                   juce::String ("*") + presetExtension, false, false, nullptr);
    // launchAsync returns at once, so the chooser is held in a member to stay alive until the user
    // has answered.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer (this)] (const juce::FileChooser& fc)
                          {
                              const auto file = fc.getResult();
                              // A cancelled chooser gives an empty File, and nothing is loaded.
                              if (safe != nullptr && file != juce::File())
                                  safe->loadPresetFromFile (file);
                          });
}

void AudioProcessorEditorSynthWrappers::loadPresetFromFile (const juce::File& file)
{
    // The environment returns a text only when loading failed; an empty optional means success.
    if (const auto failure = environment->loadPresetFile (file))
        showMessage ("Load Error", *failure);
}

void AudioProcessorEditorSynthWrappers::savePresetWithChooser()
{
    chooser = std::make_unique<juce::FileChooser> ("Save Preset", environment->getPresetFolder(),
                                                   juce::String ("*") + presetExtension, false, false, nullptr);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [safe = juce::Component::SafePointer (this)] (const juce::FileChooser& fc)
                          {
                              const auto file = fc.getResult();
                              if (safe != nullptr && file != juce::File())
                                  safe->savePresetToFile (file);
                          });
    // Typing at once names the preset.
    nameFieldFocus = std::make_unique<FileNameFieldFocus>();
}

// The extension is added to the full name and does not replace a part of it, so "Lead.v2" keeps
// its ".v2". The file is taken by value because it may be exchanged here.
void AudioProcessorEditorSynthWrappers::savePresetToFile (juce::File file)
{
    // The rescan finds presets by their extension: a name typed without it gets it.
    if (! file.hasFileExtension (presetExtension))
        file = file.getSiblingFile (file.getFileName() + presetExtension);

    if (const auto failure = environment->savePresetFile (file))
    {
        showMessage ("Save Error", *failure);
        // After a failed save neither the preset list nor the box is touched.
        return;
    }

    // The saved preset joins the list under its own name; the current program keeps its name and its place.
    if (environment->hasPresetList())
        environment->rescanPresets();

    refillPresetBox();
}

void AudioProcessorEditorSynthWrappers::showAboutWindow()
{
    // Built once and then reused, because AboutWindow::close only hides the box.
    if (aboutWindow == nullptr)
    {
        const auto d = describe();
        const auto host = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
        aboutWindow = std::make_unique<AboutWindow> (
            standaloneVersionText (host.getFullPathName(), host.getVersion(), d.descriptiveName), d.descriptiveName,
            d.manufacturerName, runningVersion);
    }

    aboutWindow->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow);
    aboutWindow->setCentrePosition (getTopLevelComponent()->getScreenBounds().getCentre());
    aboutWindow->setVisible (true);
    aboutWindow->toFront (true);
    // The last argument keeps JUCE from deleting the box when it is dismissed, since the editor's
    // pointer owns it.
    aboutWindow->enterModalState (true, nullptr, false);
}

void AudioProcessorEditorSynthWrappers::showUpdateDialog (const std::optional<UpdateInfo>& offer)
{
    // One offer window at a time: while one is open, further offers leave it as it is.
    if (! offer.has_value() || ! isVisible() || updateWindow != nullptr)
        return;

    const auto name = describe().name;
    const auto text = "An update is available for " + name + ".\n\nVersion " + offer->shortVersion
                      + " can be downloaded now.";

    updateWindow = std::make_unique<UpdateOfferWindow> (name, text, juce::MessageBoxIconType::InfoIcon, this);
    updateWindow->addButton ("Download update", 0);
    updateWindow->addButton ("Remind me later", 1);

    // A copy, because the button is clicked long after the offer passed in by reference may have
    // gone.
    const auto link = offer->downloadUrl;
    const auto dismissLater = [safe = juce::Component::SafePointer (this)]
    {
        // The window owns the clicked button: it goes after the click has been handled.
        juce::MessageManager::callAsync (
            [safe]
            {
                if (safe != nullptr)
                    safe->dismissUpdateOffer();
            });
    };

    if (auto* download = getUpdateButton (0))
        download->onClick = [this, link, dismissLater]
        {
            // The window is dismissed whether or not the address could be opened.
            openAddress (link, environment->getUpdateFeedBaseAddress());
            dismissLater();
        };

    if (auto* later = getUpdateButton (1))
        later->onClick = [this, dismissLater]
        {
            environment->remindLater();
            dismissLater();
        };

    updateWindow->setAlwaysOnTop (true);
    updateWindow->setLookAndFeel (lookAndFeel.get());
    updateWindow->addToDesktop (updateWindow->desktopStyleFlags());
    updateWindow->setCentrePosition (getX() + getWidth() / 2, getY() + getHeight() / 2);
    updateWindow->setVisible (true);
}

juce::TextButton* AudioProcessorEditorSynthWrappers::getUpdateButton (int returnValue) const
{
    // Null when no offer is open, so callers must check before they use the button.
    return updateWindow != nullptr ? updateWindow->getTextButtonWithReturnValue (returnValue) : nullptr;
}

void AudioProcessorEditorSynthWrappers::dismissUpdateOffer()
{
    // Disconnected and marked as not listening, so the window does not come back at once; a later
    // change of parent can connect again.
    updateInfo.disconnect (this);
    listeningToUpdates = false;

    if (updateWindow != nullptr)
    {
        updateWindow->setVisible (false);
        updateWindow->removeFromDesktop();
        updateWindow.reset();
    }

    environment->clearUpdateInfo();
}
