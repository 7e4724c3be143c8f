/*
 * Hosts one VST3 plug-in along two paths that share its component. A JUCE plug-in instance
 * renders, stores and restores state and shows the editor, while a second edit controller, made
 * straight from the module's factory, converts text, chooses programs and records what the plug-in
 * tells its host. That second controller is made on first need by textController, and the methods
 * that depend on it give an empty answer when it cannot be made. A block can also go straight to
 * the component, past JUCE, when the caller wants the plug-in's output parameter changes. prepare
 * has to come before either way of processing, and both advance the same transport once a block
 * has succeeded.
 */
#include "tools/vantor-host/Vst3HostedPlugin.h"

#include "tools/vantor-host/EditLog.h"
#include "tools/vantor-host/PluginLoaders.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <public.sdk/source/common/memorystream.h>

#include <atomic>
#include <climits>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vantor::host
{
namespace
{
// JUCE's VST3 hosting wraps the component and controller states in this XML document.
constexpr const char* hostStateTag = "VST3PluginState";
// The child element whose text is the component's own state in JUCE's encoding: stateChunk takes
// it out of the document and setStateChunk puts it back in.
constexpr const char* componentStateTag = "IComponent";
constexpr int maxTextLength = 256;
// JUCE's VST3 client names the parameters that stand for MIDI controllers "MIDI CC <channel>|<number>".
constexpr const char* juceMidiControllerPrefix = "MIDI CC ";
} // namespace

// The parameter changes of one process call as a host hands them over (empty) or takes them back: each
// parameter's points in the order given. Lives on the caller's stack for the call; counts no references.
class ParameterChangesRecord final : public Steinberg::Vst::IParameterChanges
{
public:
    // The points of one parameter in the order they were added. Nothing sorts them by offset, so
    // whoever adds points settles their order.
    class Queue final : public Steinberg::Vst::IParamValueQueue
    {
    public:
        explicit Queue (Steinberg::Vst::ParamID idIn) : id (idIn) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                                Steinberg::Vst::ParamValue& value) override
        {
            // With two points, indices 0 and 1 answer; index 2 or -1 is refused and leaves offset
            // and value as they were.
            if (index < 0 || index >= getPointCount())
                return Steinberg::kResultFalse;
            offset = points[(size_t) index].first;
            value = points[(size_t) index].second;
            return Steinberg::kResultTrue;
        }
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override
        {
            // The count before the append is the new point's index, so the first point gets 0. A
            // second point at the same offset is kept beside the first, not merged with it.
            index = getPointCount();
            points.emplace_back (offset, value);
            return Steinberg::kResultTrue;
        }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        // The count is fixed because the queue lives inside the record's vector: a plug-in that
        // releases it must not bring about its deletion.
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID id;
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    };

    // addParameterData hands out pointers into this vector, so the room is reserved before the
    // first queue is made. If the vector grew later, it would move its queues and leave those
    // pointers dangling.
    ParameterChangesRecord() { queues.reserve (4096); }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[(size_t) index] : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override
    {
        // A parameter that already has a queue gets the same one again, so its points gather in
        // one place and each id occurs once in the record.
        for (size_t i = 0; i < queues.size(); ++i)
            if (queues[i].id == id)
            {
                index = (Steinberg::int32) i;
                return &queues[i];
            }
        // A full record refuses a new parameter rather than grow, for growing would move the
        // queues already handed out. Callers must therefore expect a null pointer.
        if (queues.size() == queues.capacity())
            return nullptr;
        index = getParameterCount();
        return &queues.emplace_back (id);
    }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Each parameter's last value.
    std::map<Steinberg::Vst::ParamID, double> lastValues() const
    {
        // "Last" means added last, not the one with the highest offset. Points (0, 0.2) and then
        // (64, 0.7) give 0.7; a queue that was asked for but got no point is left out of the map.
        std::map<Steinberg::Vst::ParamID, double> values;
        for (const auto& queue : queues)
            if (! queue.points.empty())
                values[queue.id] = queue.points.back().second;
        return values;
    }

private:
    std::vector<Queue> queues;
};

// The note events of one process call as a host hands them over. Lives on the caller's stack for the call.
class NoteEventList final : public Steinberg::Vst::IEventList
{
public:
    explicit NoteEventList (const juce::MidiBuffer& midi)
    {
        for (const auto metadata : midi)
        {
            // Notes are the one kind of message passed on; controllers, pitch bend and the rest
            // are skipped below. JUCE counts a note-on with velocity 0 as a note-off, so it takes
            // the second branch.
            const auto message = metadata.getMessage();
            // Zeroed first, so the fields not set below, such as the bus index, stay 0 and the
            // notes go to the first event bus.
            Steinberg::Vst::Event event {};
            event.sampleOffset = metadata.samplePosition;
            if (message.isNoteOn())
            {
                event.type = Steinberg::Vst::Event::kNoteOnEvent;
                // JUCE counts MIDI channels from 1 and VST3 from 0, so channel 10 becomes 9.
                event.noteOn.channel = (Steinberg::int16) (message.getChannel() - 1);
                event.noteOn.pitch = (Steinberg::int16) message.getNoteNumber();
                event.noteOn.velocity = message.getFloatVelocity();
                // An id of -1 says that the host gives the note no id; its note-off is then
                // matched by channel and pitch.
                event.noteOn.noteId = -1;
            }
            else if (message.isNoteOff())
            {
                event.type = Steinberg::Vst::Event::kNoteOffEvent;
                event.noteOff.channel = (Steinberg::int16) (message.getChannel() - 1);
                event.noteOff.pitch = (Steinberg::int16) message.getNoteNumber();
                event.noteOff.velocity = message.getFloatVelocity();
                event.noteOff.noteId = -1;
            }
            else
            {
                continue;
            }
            events.push_back (event);
        }
    }

    Steinberg::int32 PLUGIN_API getEventCount() override { return (Steinberg::int32) events.size(); }
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& event) override
    {
        if (index < 0 || index >= getEventCount())
            return Steinberg::kResultFalse;
        event = events[(size_t) index];
        return Steinberg::kResultTrue;
    }
    // The list is filled by the constructor and serves as input, so a plug-in cannot add to it.
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> events;
};

// The run loop a Linux host offers its plug-ins: the plug-in's timers tick on the host's message thread (the one
// that made the controller, whose messages the host runs). Handed to the controller as its host context.
class Vst3HostedPlugin::HostRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler*,
                                                        Steinberg::Linux::FileDescriptor) override
    {
        // File descriptors are not watched here; a plug-in that asks for it is told so instead of
        // waiting for events that would not come.
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override
    {
        // Checked before the handler is bound to a reference in Tick, which a null pointer could
        // not be.
        if (handler == nullptr || milliseconds == 0)
            return Steinberg::kInvalidArgument;
        // Each registration gets a timer of its own, so a handler registered twice ticks at both
        // intervals.
        ticks.push_back (std::make_unique<Tick> (*handler, (int) milliseconds));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override
    {
        // Takes away every timer of this handler, however many it registered; destroying a Tick
        // stops it. A handler that is not in the list changes nothing and still gets kResultOk.
        std::erase_if (ticks, [handler] (const auto& tick) { return &tick->handler == handler; });
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        using namespace Steinberg;
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        {
            *object = static_cast<Linux::IRunLoop*> (this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    // The hosted plug-in owns the run loop, so references held by the plug-in neither prolong nor
    // end its life.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    // One registered timer. It keeps a plain reference to the plug-in's handler, which has to stay
    // alive until unregisterTimer is called for it or the run loop is destroyed.
    struct Tick final : private juce::Timer
    {
        Tick (Steinberg::Linux::ITimerHandler& h, int milliseconds) : handler (h) { startTimer (milliseconds); }
        // Stopped here, while the object is still whole, so that no tick reaches a half-destroyed
        // timer.
        ~Tick() override { stopTimer(); }
        void timerCallback() override { handler.onTimer(); }
        Steinberg::Linux::ITimerHandler& handler;
    };

    std::vector<std::unique_ptr<Tick>> ticks;
};

// Lets the JUCE instance ask for the song position while it processes. It refers to the hosted
// plug-in's own transport, which moves on after the block, so the plug-in sees the position at
// which the block starts.
class Vst3HostedPlugin::TransportPlayHead final : public juce::AudioPlayHead
{
public:
    explicit TransportPlayHead (const RenderTransport& t) : transport (t) {}
    juce::Optional<PositionInfo> getPosition() const override { return transport.positionInfo(); }

private:
    const RenderTransport& transport;
};

// The component handler of the controller made here: records the edits and dirty marks the plug-in sends
// the host, from whichever thread it sends them. It lives as long as the hosted plug-in, so it counts no
// references.
class Vst3HostedPlugin::AnswerRecorder final : public Steinberg::Vst::IComponentHandler,
                                               public Steinberg::Vst::IComponentHandler2,
                                               public Steinberg::Vst::IUnitHandler
{
public:
    explicit AnswerRecorder (HostCallThreads& threadsIn) : threads (threadsIn) {}

    // Set by textController once the controller can be asked for it. While it is empty,
    // performEdit counts each edit as an ordinary parameter edit.
    std::optional<Steinberg::Vst::ParamID> programParameter;
    // Restart requests for a change of the processing figures, from the first on (never forgotten).
    std::atomic<int> latencyRestarts { 0 };

    // Forgets what was recorded; `call` runs at the plug-in's next restart request, on the thread it makes
    // it from (the plug-in's message thread).
    void startOver (std::function<void()> call)
    {
        // Clearing `chosen` as well as the counters matters: value rereads and program names that
        // arrive before the new choice is made are then left out of the answer.
        programEdits = 0;
        parameterEdits = 0;
        markedDirty = false;
        valueRereadsDuring = 0;
        valueRereadsAfter = 0;
        programNamed = -1;
        programNamedAfterReread = false;
        chosen = false;
        // The counters are atomics, but a std::function is not, and restartComponent may take it
        // from another thread. A call still waiting from an earlier choice is replaced here.
        const std::lock_guard lock (pendingLock);
        atNextRestart = std::move (call);
    }

    // Forgets what was recorded and makes the choice `call` makes at once, on the calling thread.
    void chooseHere (const std::function<void()>& call)
    {
        // Passing no call also drops a choice that still waits for a restart request, so it cannot
        // go off later and mix with this one.
        startOver (nullptr);
        choose (call);
    }

    HostSelectionAnswer answer() const
    {
        // The values follow the order in which HostSelectionAnswer takes them. They are read one
        // after another, so while the plug-in is still answering they need not belong to the same
        // moment.
        return { programEdits.load(),           parameterEdits.load(),    markedDirty.load(),
                 valueRereadsDuring.load(),     valueRereadsAfter.load(), programNamed.load(),
                 programNamedAfterReread.load() };
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        using namespace Steinberg;
        // The class inherits FUnknown through three interfaces, so each request must be answered
        // with a cast to the matching base. FUnknown itself goes by way of IComponentHandler,
        // which keeps that pointer the same at every request.
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid)
            || FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid))
        {
            *object = static_cast<Vst::IComponentHandler*> (this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler2::iid))
        {
            *object = static_cast<Vst::IComponentHandler2*> (this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual (iid, Vst::IUnitHandler::iid))
        {
            *object = static_cast<Vst::IUnitHandler*> (this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override
    {
        // Noted for the thread record alone: the gestures that gestures() reports come from
        // GestureCounter, which listens to the JUCE instance and not to this controller.
        threads.record ("beginEdit");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
    {
        threads.record ("performEdit");
        // An empty programParameter equals no id, so a plug-in without a program parameter has its
        // edits counted as parameter edits.
        ++(programParameter == id ? programEdits : parameterEdits);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override
    {
        threads.record ("endEdit");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
    {
        threads.record ("restartComponent");
        // Tested apart from the waiting call below, so a request that also sets off a program
        // choice still counts as a latency change.
        if ((flags & Steinberg::Vst::kLatencyChanged) != 0)
            ++latencyRestarts;
        std::function<void()> call;
        {
            const std::lock_guard lock (pendingLock);
            // Taking the call out leaves none behind, so it runs once. The lock is let go before
            // the call is made, because the choice may bring about another restart request on this
            // same thread, which would then wait for the mutex forever.
            call = std::exchange (atNextRestart, nullptr);
        }
        // A request that sets off the choice is not counted as a value reread, since it came
        // before the choice and cannot be an answer to it.
        if (call)
        {
            choose (call);
        }
        else if ((flags & Steinberg::Vst::kParamValuesChanged) != 0 && (choosing || chosen))
        {
            // Inside the host's call only when made on the thread that makes it; a request from another thread
            // meanwhile comes after the call as far as the host's thread is concerned.
            const bool insideTheCall = choosing && choosingThread.load() == std::this_thread::get_id();
            // A plug-in that asks from within setParamNormalized on the choosing thread raises the
            // first counter. The same request made after the call has returned, or from a timer
            // thread while it runs, raises the second.
            ++(insideTheCall ? valueRereadsDuring : valueRereadsAfter);
            // A reread makes an earlier program name stale. Name then reread ends with false,
            // reread then name with true, and a name with no reread at all also gives true.
            programNamedAfterReread = false;
        }
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API notifyUnitSelection (Steinberg::Vst::UnitID) override
    {
        threads.record ("notifyUnitSelection");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API notifyProgramListChange (Steinberg::Vst::ProgramListID,
                                                           Steinberg::int32 programIndex) override
    {
        threads.record ("notifyProgramListChange");
        // Program names sent before the choice, for instance while the state is being restored,
        // are not part of the answer.
        if (choosing || chosen)
        {
            // The latest name wins; the value stays at -1 until one arrives.
            programNamed = programIndex;
            programNamedAfterReread = true;
        }
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setDirty (Steinberg::TBool state) override
    {
        threads.record ("setDirty");
        // Setting is remembered but clearing is not: a plug-in that sends true and then false
        // still counts as having marked itself dirty since startOver.
        if (state != 0)
            markedDirty = true;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API requestOpenEditor (Steinberg::FIDString) override
    {
        threads.record ("requestOpenEditor");
        // Refused, because this host opens an editor through openEditor alone.
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API startGroupEdit() override
    {
        threads.record ("startGroupEdit");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override
    {
        threads.record ("finishGroupEdit");
        return Steinberg::kResultOk;
    }

private:
    // Runs the choice on the calling thread and keeps the flags by which restartComponent and
    // notifyProgramListChange sort what comes in meanwhile and afterwards.
    void choose (const std::function<void()>& call)
    {
        const HostCallThreads::HostCall hostCall;
        // Stored before `choosing` is raised, so a thread that sees the flag up also reads the
        // right thread id.
        choosingThread = std::this_thread::get_id();
        choosing = true;
        call();
        choosing = false;
        chosen = true;
    }

    std::atomic<int> programEdits { 0 }, parameterEdits { 0 };
    std::atomic<bool> markedDirty { false };
    // Whether the host's call choosing a program is under way, or has returned.
    std::atomic<bool> choosing { false }, chosen { false };
    std::atomic<std::thread::id> choosingThread {};
    std::atomic<int> valueRereadsDuring { 0 }, valueRereadsAfter { 0 };
    std::atomic<int> programNamed { -1 };
    std::atomic<bool> programNamedAfterReread { false };
    // Guards atNextRestart and nothing else; it must not be held while that call runs.
    std::mutex pendingLock;
    std::function<void()> atNextRestart;
    HostCallThreads& threads;
};

// Counts the edit gestures the plug-in announces (JUCE's hosting passes the controller's beginEdit and endEdit on
// to the instance's listeners).
class Vst3HostedPlugin::GestureCounter final : public juce::AudioProcessorListener
{
public:
    explicit GestureCounter (HostCallThreads& threadsIn) : threads (threadsIn) {}

    // The two counters are read one after the other, so a gesture that begins or ends in between
    // may show in just one of them.
    HostedGestures counts() const { return { begun.load(), ended.load() }; }
    std::vector<HostedEdit> edits() const { return log.entries(); }
    // Affects the log, not the gesture counters: openEditor turns it on and closeEditor turns it
    // off.
    void setRecording (bool shouldRecord) { log.setRecording (shouldRecord); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        log.add (HostedEdit::Kind::value, index, value);
    }
    // Left empty because processing changes are counted from the restart requests that
    // AnswerRecorder gets.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        threads.record ("beginEdit");
        // Counted from the moment the listener is added, with or without an open editor.
        ++begun;
        log.add (HostedEdit::Kind::begin, index);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        threads.record ("endEdit");
        ++ended;
        log.add (HostedEdit::Kind::end, index);
    }

private:
    HostCallThreads& threads;
    std::atomic<int> begun { 0 }, ended { 0 };
    EditLog log;
};

// Returns null with a reason in `error` when the path is missing, when JUCE finds no plug-in type
// in it or when the instance cannot be made. On success `error` is left untouched.
std::unique_ptr<HostedPlugin> Vst3HostedPlugin::load (const juce::File& bundle, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no such plug-in: " + bundle.getFullPathName();
        return {};
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "not a loadable VST3 plug-in: " + bundle.getFullPathName();
        return {};
    }

    juce::String creationError;
    // A bundle may hold several plug-in types; the first one is used. The 48000 Hz and 512 samples
    // are just starting values, for prepare sets the real ones before any processing.
    auto instance = format.createInstanceFromDescription (*types.getFirst(), 48000.0, 512, creationError);

    if (instance == nullptr)
    {
        error = "cannot create the VST3 plug-in " + bundle.getFullPathName()
                + (creationError.isNotEmpty() ? ": " + creationError : juce::String());
        return {};
    }

    // The description belongs to `types` and dies at this return, so the constructor copies what
    // it needs out of it.
    return std::unique_ptr<HostedPlugin> (new Vst3HostedPlugin (std::move (instance), *types.getFirst()));
}

Vst3HostedPlugin::Vst3HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> inst,
                                    const juce::PluginDescription& description)
    : runLoop (std::make_unique<HostRunLoop>()),
      instance (std::move (inst)),
      playHead (std::make_unique<TransportPlayHead> (transport))
{
    ident.format = "VST3";
    ident.name = description.name;
    ident.productName = instance->getName();
    ident.manufacturer = description.manufacturerName;
    ident.version = description.version;
    ident.category = description.category;
    ident.uniqueIdValue = description.uniqueId;
    // Padded to eight digits so that ids have the same width: 6699 is 1a2b in hexadecimal and
    // becomes "00001a2b".
    ident.uniqueId = juce::String::toHexString ((juce::uint32) description.uniqueId).paddedLeft ('0', 8);
    ident.isInstrument = description.isInstrument;
    // Read once, here. process measures its buffers against these counts, so they stand for the
    // bus layout the instance had when it was made.
    ident.numInputChannels = instance->getTotalNumInputChannels();
    ident.numOutputChannels = instance->getTotalNumOutputChannels();
    ident.acceptsMidi = instance->acceptsMidi();

    // The instance keeps plain pointers to the play head and the listener, so both have to outlive
    // it or be taken away first.
    instance->setPlayHead (playHead.get());
    gestureCounter = std::make_unique<GestureCounter> (callThreads);
    instance->addListener (gestureCounter.get());

    const juce::File bundle (description.fileOrIdentifier);
    // The Linux bundle layout gives the library's path: for "Gain.vst3" it is
    // Gain.vst3/Contents/x86_64-linux/Gain.so. textController opens that file to reach the
    // factory.
    modulePath = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

// Takes things down in the reverse order of use: editor, listener, processing, second controller,
// and last the instance, which holds the component the others lean on.
Vst3HostedPlugin::~Vst3HostedPlugin()
{
    // Comes first because closing still needs both the instance and the gesture counter.
    closeEditor();
    instance->removeListener (gestureCounter.get());
    release();
    if (controller != nullptr)
    {
        if (controllerConnection != nullptr && componentConnection != nullptr)
            controllerConnection->disconnect (componentConnection);
        // The handler is taken back before terminate, so the controller no longer holds a pointer
        // to the recorder while it shuts down.
        controller->setComponentHandler (nullptr);
        controller->terminate();
    }
    // These references point into the plug-in and are dropped before the instance goes, rather
    // than whenever the members happen to be destroyed.
    controllerConnection = nullptr;
    componentConnection = nullptr;
    controller = nullptr;
    instance.reset();
}

// Asks JUCE for the component behind the instance. The pointer is borrowed: no reference is added,
// so it is good for as long as the instance lives, and it is null if JUCE reports no VST3 client.
Steinberg::Vst::IComponent* Vst3HostedPlugin::component() const
{
    struct ComponentOf final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* found = nullptr;
    } visitor;
    instance->getExtensions (visitor);
    return visitor.found;
}

// Makes the second controller on the first call and returns the same one from then on. A failed
// attempt is undone and not remembered, so the next call tries again. The caller gets a borrowed
// pointer.
Steinberg::Vst::IEditController* Vst3HostedPlugin::textController()
{
    if (controller != nullptr)
        return controller;

    auto* const hosted = component();
    // Opening a library that is already loaded yields the same image, so the controller shares
    // code and static data with the component JUCE loaded from this file.
    if (hosted == nullptr || ! module.open (modulePath.getFullPathName()))
        return nullptr;

    using GetFactory = Steinberg::IPluginFactory* (*) ();
    auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
    Steinberg::TUID controllerId {};
    // The component names the class of its controller. One that names none ends here, and the
    // methods that need the controller then answer empty.
    if (getFactory == nullptr || hosted->getControllerClassId (controllerId) != Steinberg::kResultTrue)
        return nullptr;

    // The false means that the smart pointer takes over the reference the factory call returned
    // instead of adding one; the same goes for the other pointers wrapped below.
    Steinberg::IPtr<Steinberg::IPluginFactory> factory (getFactory(), false);
    Steinberg::Vst::IEditController* made = nullptr;
    if (factory == nullptr
        || factory->createInstance (controllerId, Steinberg::Vst::IEditController::iid, (void**) &made)
               != Steinberg::kResultOk
        || made == nullptr)
        return nullptr;
    Steinberg::IPtr<Steinberg::Vst::IEditController> madeController (made, false);
    // The run loop is handed over at this point and no other, so offerNoRunLoop has to be called
    // before the first use of the controller.
    if (madeController->initialize (offersRunLoop ? runLoop.get() : nullptr) != Steinberg::kResultOk)
        return nullptr;

    Steinberg::Vst::IConnectionPoint* ours = nullptr;
    Steinberg::Vst::IConnectionPoint* theirs = nullptr;
    // Either request may leave its pointer null. Both are put into smart pointers before they are
    // checked, so the early return below does not leak the one that was granted.
    madeController->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &ours);
    hosted->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &theirs);
    controllerConnection = Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> (ours, false);
    componentConnection = Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> (theirs, false);
    // Connected in one direction: the controller learns of the component, while the component is
    // not given this controller as its peer.
    if (ours == nullptr || theirs == nullptr || ours->connect (theirs) != Steinberg::kResultTrue)
    {
        // Answers the initialize that succeeded above; the reference itself goes when
        // madeController leaves scope.
        madeController->terminate();
        controllerConnection = nullptr;
        componentConnection = nullptr;
        return nullptr;
    }
    // Has to be set before programParameterId is called below, since that method reads the member.
    controller = madeController;
    answers = std::make_unique<AnswerRecorder> (callThreads);
    controller->setComponentHandler (answers.get());
    answers->programParameter = programParameterId();
    return controller;
}

// Returns the first parameter flagged as a program change. It does not make the controller, so
// callers go through textController first; without a controller the answer is empty.
std::optional<Steinberg::Vst::ParamID> Vst3HostedPlugin::programParameterId()
{
    if (controller == nullptr)
        return std::nullopt;

    for (Steinberg::int32 i = 0, n = controller->getParameterCount(); i < n; ++i)
    {
        Steinberg::Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) == Steinberg::kResultTrue
            && (info.flags & Steinberg::Vst::ParameterInfo::kIsProgramChange) != 0)
            return info.id;
    }
    return std::nullopt;
}

// Sets a value on the second controller and reads back what it kept, which may differ from what
// was set, as when a parameter rounds to its steps. A negative index stands for the program
// parameter.
std::optional<double> Vst3HostedPlugin::controllerValueAfterSet (int index, double value)
{
    auto* edit = textController();
    if (edit == nullptr)
        return std::nullopt;

    std::optional<Steinberg::Vst::ParamID> id;
    if (index < 0)
        id = programParameterId();
    else if (Steinberg::Vst::ParameterInfo info {}; edit->getParameterInfo (index, info) == Steinberg::kResultTrue)
        id = info.id;
    if (! id)
        return std::nullopt;

    edit->setParamNormalized (*id, value);
    return edit->getParamNormalized (*id);
}

juce::String Vst3HostedPlugin::parameterText (int index)
{
    auto* p = parameter (index);
    return p != nullptr ? p->getText (p->getValue(), maxTextLength) : juce::String();
}

// The controller turns the text into a value, and the JUCE parameter then takes it, so rendering
// and JUCE's own cache follow. The same index is used in both parameter lists, which must
// therefore run in the same order.
bool Vst3HostedPlugin::setParameterFromText (int index, const juce::String& text)
{
    auto* p = parameter (index);
    auto* edit = p != nullptr ? textController() : nullptr;
    Steinberg::Vst::ParameterInfo info {};
    if (edit == nullptr || edit->getParameterInfo (index, info) != Steinberg::kResultTrue)
        return false;

    Steinberg::Vst::String128 chars {};
    const auto utf16 = text.toUTF16();
    // The array has 128 places and starts out zeroed. Stopping after 127 leaves the last one as
    // the terminator, so a text of 200 characters is cut to its first 127.
    for (int i = 0; i < 127 && utf16[i] != 0; ++i)
        chars[i] = static_cast<Steinberg::Vst::TChar> (utf16[i]);
    Steinberg::Vst::ParamValue value = 0.0;
    if (edit->getParamValueByString (info.id, chars, value) != Steinberg::kResultTrue)
        return false;
    p->setValue (static_cast<float> (value));
    return true;
}

juce::AudioProcessorParameter* Vst3HostedPlugin::parameter (int index) const
{
    // JUCE's Array returns a null pointer for an index outside its range, which is why callers
    // check for null and not for bounds.
    return instance->getParameters()[index];
}

int Vst3HostedPlugin::numParameters() const
{
    return instance->getParameters().size();
}

int Vst3HostedPlugin::numOwnParameters() const
{
    if (auto* bypass = instance->getBypassParameter())
        return bypass->getParameterIndex();

    const auto& parameters = instance->getParameters();

    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i]->getName (maxTextLength).startsWith (juceMidiControllerPrefix))
            return i;

    return parameters.size();
}

juce::String Vst3HostedPlugin::parameterName (int index)
{
    auto* p = parameter (index);
    return p != nullptr ? p->getName (maxTextLength) : juce::String();
}

// For an index with no parameter, just the index is filled in. Otherwise the live parameter is
// moved to 0, 0.5 and 1 for a moment, so a block rendered at the same time could pick up those
// values.
HostedParameter Vst3HostedPlugin::describeParameter (int index)
{
    HostedParameter result;
    result.index = index;
    auto* p = parameter (index);

    if (p == nullptr)
        return result;

    // Only parameters of hosted plug-ins carry an id in JUCE; for others the id stays at its
    // default.
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
        result.id = hosted->getParameterID();

    result.name = parameterName (index);
    result.label = p->getLabel();
    result.defaultValue = p->getDefaultValue();
    result.numSteps = p->getNumSteps();
    result.automatable = p->isAutomatable();
    // JUCE's VST3 client answers text requests for legacy parameters with the text of the current
    // value, whatever value is asked about: visit each value, then restore.
    const float current = p->getValue();
    const auto textAt = [p] (float value)
    {
        p->setValue (value);
        return p->getText (value, maxTextLength);
    };
    result.textAtZero = textAt (0.0f);
    result.textAtHalf = textAt (0.5f);
    result.textAtOne = textAt (1.0f);
    p->setValue (current);
    return result;
}

float Vst3HostedPlugin::parameterValue (int index)
{
    auto* p = parameter (index);
    return p != nullptr ? p->getValue() : 0.0f;
}

void Vst3HostedPlugin::setParameterValue (int index, float normalisedValue)
{
    const HostCallThreads::HostCall hostCall;
    // An index without a parameter is ignored, and values are brought into range first: 1.3 is set
    // as 1.
    if (auto* p = parameter (index))
        p->setValue (juce::jlimit (0.0f, 1.0f, normalisedValue));
}

int Vst3HostedPlugin::numPrograms()
{
    return instance->getNumPrograms();
}

juce::String Vst3HostedPlugin::programName (int index)
{
    return juce::isPositiveAndBelow (index, numPrograms()) ? instance->getProgramName (index) : juce::String();
}

int Vst3HostedPlugin::currentProgram()
{
    return instance->getCurrentProgram();
}

// Reads the name from the second controller, as the text of its program parameter at the current
// value, whereas currentProgram asks the JUCE instance.
juce::String Vst3HostedPlugin::currentProgramName()
{
    auto* edit = textController();
    const auto program = edit != nullptr ? programParameterId() : std::nullopt;
    Steinberg::Vst::String128 text {};
    if (! program
        || edit->getParamStringByValue (*program, edit->getParamNormalized (*program), text) != Steinberg::kResultTrue)
        return {};
    // String128 holds UTF-16, the same layout as JUCE's character type, so the array is read in
    // place and copied into the string.
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

void Vst3HostedPlugin::selectProgramAsHost (int index, ChoiceThread thread)
{
    auto* edit = textController();
    const auto program = edit != nullptr ? programParameterId() : std::nullopt;
    if (! program || ! juce::isPositiveAndBelow (index, numPrograms()))
        return;

    // A host sets the program on its own message thread, which becomes the plug-in's message thread once the
    // host attaches its run loop: the plug-in then answers on that thread. The choice is therefore made from
    // the plug-in's message thread, at the restart request that a restore of the current state brings about.
    // A host choosing on a thread of its own makes the call at once, there.
    auto* const hosted = component();
    if (hosted == nullptr)
        return;

    // Spreads the programs evenly over 0 to 1: of five programs, index 2 gives 2 / 4 = 0.5. With a
    // single program the divisor is held at 1 and the value is 0.
    const auto value = (double) index / (double) juce::jmax (1, numPrograms() - 1);
    // Captured by value because the call may run after this method has returned, and on another
    // thread.
    const auto choose = [edit, id = *program, value] { edit->setParamNormalized (id, value); };
    if (thread == ChoiceThread::hostOwnThread)
    {
        answers->chooseHere (choose);
        return;
    }
    // Must come before setState, since the plug-in may send its restart request while that call is
    // still running.
    answers->startOver (choose);

    // Restoring the state the plug-in already has leaves its settings alone. If it sends no
    // restart request in return, the choice goes on waiting for the next one.
    auto current = stateChunk();
    // The stream reads the memory of `current` in place, so the block has to stay alive until
    // setState returns.
    const auto stream = Steinberg::owned (
        new Steinberg::MemoryStream (current.getData(), (Steinberg::TSize) current.getSize()));
    hosted->setState (stream);
}

// Gives the state to the component alone. JUCE's controller and its parameter values are not told,
// unlike with setStateChunk; the result is the component's own answer.
bool Vst3HostedPlugin::setComponentStateOnly (const juce::MemoryBlock& state)
{
    const HostCallThreads::HostCall hostCall;
    auto* const hosted = component();
    if (hosted == nullptr)
        return false;
    const auto stream = Steinberg::owned (
        new Steinberg::MemoryStream (const_cast<void*> (state.getData()), (Steinberg::TSize) state.getSize()));
    return hosted->setState (stream) == Steinberg::kResultTrue;
}

void Vst3HostedPlugin::setComponentStateAsHost (const juce::MemoryBlock& state)
{
    auto* edit = textController();
    if (edit == nullptr)
        return;

    // Hands the state to the second controller, with the recorder counting what the plug-in
    // answers. chooseHere runs the call before it returns, so holding `state` by reference is
    // sound.
    answers->chooseHere (
        [edit, &state]
        {
            const auto stream = Steinberg::owned (
                new Steinberg::MemoryStream (const_cast<void*> (state.getData()), (Steinberg::TSize) state.getSize()));
            edit->setComponentState (stream);
        });
}

std::optional<std::map<Steinberg::Vst::ParamID, double>> Vst3HostedPlugin::processTakingOutputChanges (int numSamples)
{
    // Both sizes are raised to at least 1, so a request for 0 samples renders a block of one
    // sample instead of being turned down.
    juce::AudioBuffer<float> silent (juce::jmax (1, ident.numOutputChannels), juce::jmax (1, numSamples));
    return processOnComponent (silent, {}, {});
}

// Renders one block by calling the component's processor directly and returns the last value of
// each parameter the plug-in changed. `audio` gives the length and receives the output; what it
// held before is not passed in as input.
std::optional<std::map<Steinberg::Vst::ParamID, double>> Vst3HostedPlugin::processOnComponent (
    juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, const std::vector<InputChange>& changes)
{
    const HostCallThreads::HostCall hostCall;
    auto* const hosted = component();
    const int numSamples = audio.getNumSamples();
    // The component has been set up by prepare for blocks of at most maxBlock samples, so longer
    // ones are refused. `audio` and the transport stay untouched on this and the other early
    // returns.
    if (hosted == nullptr || ! prepared || numSamples <= 0 || numSamples > maxBlock)
        return std::nullopt;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor (hosted);
    if (processor == nullptr)
        return std::nullopt;

    // Silent buffers for every audio bus, as many channels as each has.
    using namespace Steinberg::Vst;
    std::vector<std::vector<float>> channels;
    std::vector<float*> pointers;
    std::vector<AudioBusBuffers> buses[2];
    const BusDirection directions[] = { kInput, kOutput };
    for (int d = 0; d < 2; ++d)
    {
        for (Steinberg::int32 b = 0, n = hosted->getBusCount (kAudio, directions[d]); b < n; ++b)
        {
            BusInfo info {};
            // The answer can be ignored because `info` starts out zeroed: a bus that fails to
            // describe itself counts as having no channels.
            hosted->getBusInfo (kAudio, directions[d], b, info);
            AudioBusBuffers bus {};
            bus.numChannels = info.channelCount;
            buses[d].push_back (bus);
            for (int c = 0; c < info.channelCount; ++c)
                channels.emplace_back ((size_t) numSamples, 0.0f);
        }
    }
    // Done after the last channel has been added. The buses below point into this array, so it
    // must not grow once they are set.
    for (auto& channel : channels)
        pointers.push_back (channel.data());
    size_t next = 0;
    for (auto& direction : buses)
        for (auto& bus : direction)
        {
            // Each bus gets the next run of pointers, input buses first. Stereo in and stereo out
            // give the input bus pointers 0 and 1 and the output bus 2 and 3.
            bus.channelBuffers32 = pointers.data() + next;
            next += (size_t) bus.numChannels;
        }

    ParameterChangesRecord input, output;
    for (const auto& change : changes)
    {
        Steinberg::int32 queueIndex = 0, pointIndex = 0;
        // Null when the record is full, in which case the change is dropped. Several changes to
        // one parameter land in the same queue in the order given.
        if (auto* queue = input.addParameterData (change.id, queueIndex))
            queue->addPoint (change.sampleOffset, change.value, pointIndex);
    }
    NoteEventList events (midi);
    // What is not set below stays null, including the process context, so on this path the plug-in
    // gets no song position. The mode is realtime even after an offline prepare.
    ProcessData data {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = numSamples;
    data.numInputs = (Steinberg::int32) buses[0].size();
    data.numOutputs = (Steinberg::int32) buses[1].size();
    data.inputs = buses[0].empty() ? nullptr : buses[0].data();
    data.outputs = buses[1].empty() ? nullptr : buses[1].data();
    data.inputParameterChanges = &input;
    data.outputParameterChanges = &output;
    data.inputEvents = &events;
    if (processor->process (data) != Steinberg::kResultTrue)
        return std::nullopt;

    // The first output bus's channels (after every input channel), as many as the buffer has.
    size_t firstOutput = 0;
    // With a stereo input bus this comes to 2, the index of the first output channel.
    for (const auto& bus : buses[0])
        firstOutput += (size_t) bus.numChannels;
    const int outputChannels = buses[1].empty()
                                   ? 0
                                   : juce::jmin (audio.getNumChannels(), (int) buses[1].front().numChannels);
    // Cleared first, so channels beyond the output bus end up silent: a buffer of six channels
    // with a stereo bus gets two copied and four silent.
    audio.clear();
    for (int c = 0; c < outputChannels; ++c)
        audio.copyFrom (c, 0, pointers[firstOutput + (size_t) c], numSamples);
    transport.advance (numSamples);
    return output.lastValues();
}

std::map<Steinberg::Vst::ParamID, double> Vst3HostedPlugin::controllerValues()
{
    std::map<Steinberg::Vst::ParamID, double> values;
    auto* edit = textController();
    if (edit == nullptr)
        return values;
    const auto program = programParameterId();
    for (Steinberg::int32 i = 0, n = edit->getParameterCount(); i < n; ++i)
    {
        Steinberg::Vst::ParameterInfo info {};
        if (edit->getParameterInfo (i, info) != Steinberg::kResultTrue || program == info.id)
            continue;
        const auto title = juce::String (
            juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)));
        if (! title.startsWith (juceMidiControllerPrefix))
            values[info.id] = edit->getParamNormalized (info.id);
    }
    return values;
}

HostSelectionAnswer Vst3HostedPlugin::answerSinceHostSelection()
{
    // Does not make the controller: before its first use nothing has been recorded, and a default
    // answer is returned.
    return answers != nullptr ? answers->answer() : HostSelectionAnswer {};
}

std::vector<HostedOutputPin> Vst3HostedPlugin::outputPins()
{
    std::vector<HostedOutputPin> pins;
    for (int b = 0; b < instance->getBusCount (false); ++b)
    {
        const auto* bus = instance->getBus (false, b);
        const auto layout = bus->getCurrentLayout();
        // One entry for each channel of each output bus. The second value is true for the first
        // channel of a stereo bus, so a stereo bus yields true and then false, and a mono bus
        // false.
        for (int c = 0; c < layout.size(); ++c)
            pins.push_back (
                { bus->isEnabled(), layout == juce::AudioChannelSet::stereo() && c == 0, layout.getDescription(), {}, true });
    }
    return pins;
}

// Chooses through the JUCE instance, so nothing is recorded; selectProgramAsHost is the way to
// observe the plug-in's answer. An index out of range is ignored.
void Vst3HostedPlugin::selectProgram (int index)
{
    if (juce::isPositiveAndBelow (index, numPrograms()))
        instance->setCurrentProgram (index);
}

// Returns the component's bare state, taken out of JUCE's wrapping, in the form setStateChunk
// accepts. If the document, its element or the encoding cannot be read, the block is empty.
juce::MemoryBlock Vst3HostedPlugin::stateChunk()
{
    juce::MemoryBlock wrapped;
    instance->getStateInformation (wrapped);

    juce::MemoryBlock chunk;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize()))
        if (auto* element = xml->getChildByName (componentStateTag))
            if (! chunk.fromBase64Encoding (element->getAllSubText()))
                chunk.reset();

    return chunk;
}

std::optional<int> Vst3HostedPlugin::automationMessageCount() const
{
    // No value rather than 0, so that a caller can tell "not counted" from "none sent".
    return std::nullopt;
}

double Vst3HostedPlugin::tailSeconds()
{
    return instance->getTailLengthSeconds();
}

std::optional<int> Vst3HostedPlugin::processingChangeCount()
{
    // Makes the controller if need be, and counting starts with it: a change announced before the
    // first use of the controller is not included.
    if (textController() == nullptr)
        return std::nullopt;
    return answers->latencyRestarts.load();
}

HostedEditorSize Vst3HostedPlugin::openEditor (unsigned long parentWindow)
{
    closeEditor();
    editor.reset (instance->createEditorIfNeeded());
    if (editor == nullptr)
        return {};

    // Turned on before the view is attached, so edits the plug-in makes while its editor opens are
    // logged too.
    gestureCounter->setRecording (true);
    editor->setTopLeftPosition (0, 0);
    // No style flags, so the view gets no frame of its own and sits inside the parent window.
    editor->addToDesktop (0, reinterpret_cast<void*> (parentWindow));
    editor->setVisible (true);
    return { editor->getWidth(), editor->getHeight() };
}

void Vst3HostedPlugin::closeEditor()
{
    // Lets openEditor and the destructor call this whether or not an editor is open.
    if (editor == nullptr)
        return;
    // The view leaves the desktop as it is deleted, after it has let go of the windows it made inside its own.
    instance->editorBeingDeleted (editor.get());
    editor.reset();
    gestureCounter->setRecording (false);
}

HostedGestures Vst3HostedPlugin::gestures() const
{
    return gestureCounter->counts();
}

juce::StringArray Vst3HostedPlugin::callsFromElsewhere() const
{
    return callThreads.callsFromElsewhere();
}

void Vst3HostedPlugin::offerNoRunLoop()
{
    // Has an effect only until textController has made the controller, which is given its host
    // context once.
    offersRunLoop = false;
}

std::vector<HostedEdit> Vst3HostedPlugin::edits() const
{
    return gestureCounter->edits();
}

std::optional<bool> Vst3HostedPlugin::setStateChunk (const void* data, size_t size)
{
    const HostCallThreads::HostCall hostCall;
    // The wrapped state's size is passed to JUCE as an int, and base64 text is about a third
    // longer than its bytes. Half of INT_MAX, some 1.07 billion, grows to about 1.43 billion and
    // still fits. A null pointer is accepted for an empty state.
    if (size > (size_t) INT_MAX / 2 || (data == nullptr && size > 0))
        return false;

    // JUCE's hosting drops the component's answer, so the chunk is offered to the component here
    // first. A refused chunk changed nothing; a taken one is restored once more through JUCE's
    // hosting below, so that its edit controller and parameter cache follow.
    auto* const hosted = component();
    if (hosted == nullptr)
        return false;

    const juce::MemoryBlock copy (data, size);
    const auto stream = Steinberg::owned (
        new Steinberg::MemoryStream (const_cast<void*> (copy.getData()), (Steinberg::TSize) copy.getSize()));
    if (hosted->setState (stream) != Steinberg::kResultTrue)
        return false;

    juce::XmlElement state (hostStateTag);
    // JUCE's MemoryBlock writes a base64 form of its own, not the standard one, so the text has to
    // be made and read with this pair of methods, as stateChunk does.
    state.createNewChildElement (componentStateTag)->addTextElement (juce::MemoryBlock (data, size).toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (state, wrapped);
    instance->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    return true;
}

void Vst3HostedPlugin::prepare (double sampleRate, int maxBlockSize, bool offline)
{
    // An earlier preparation is ended first, so each prepareToPlay is matched by a
    // releaseResources. A second prepare needs no release from the caller.
    release();
    maxBlock = juce::jmax (1, maxBlockSize);
    transport.restart (sampleRate);
    // Room for 4096 bytes is set aside here so that process need not allocate for blocks with less
    // MIDI than that.
    blockMidi.ensureSize (4096);
    // Set before prepareToPlay, so the plug-in already knows the mode when it is set up. The rate
    // below is read back from the transport, which keeps the play head and the plug-in at one
    // rate.
    instance->setNonRealtime (offline);
    instance->prepareToPlay (transport.rate(), maxBlock);
    prepared = true;
}

void Vst3HostedPlugin::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    const HostCallThreads::HostCall hostCall;
    const int numSamples = buffer.getNumSamples();
    // JUCE processes in place, so one buffer has to hold both sides: two inputs and six outputs
    // need six channels.
    const int neededChannels = juce::jmax (ident.numInputChannels, ident.numOutputChannels);

    // A block that cannot be rendered comes back silent, and the transport does not move.
    if (! prepared || numSamples > maxBlock || buffer.getNumChannels() < neededChannels)
    {
        buffer.clear();
        return;
    }

    blockMidi.clear();
    // Copied because processBlock may change the MIDI buffer it is given. Events at or beyond
    // numSamples are left out.
    blockMidi.addEvents (midi, 0, numSamples, 0);
    instance->processBlock (buffer, blockMidi);
    transport.advance (numSamples);
}

void Vst3HostedPlugin::release()
{
    // The flag makes a repeated call do nothing, so prepare and the destructor can call this in
    // any state.
    if (prepared)
    {
        instance->releaseResources();
        prepared = false;
    }
}

// Lets callers load a VST3 plug-in through the HostedPlugin interface without knowing the class
// behind it.
std::unique_ptr<HostedPlugin> loadVst3Plugin (const juce::File& bundle, juce::String& error)
{
    return Vst3HostedPlugin::load (bundle, error);
}
} // namespace vantor::host
