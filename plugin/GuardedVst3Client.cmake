# JUCE's VST3 client, compiled from a checked copy with these changes:
#
# - State chunks: JUCE reads the size of its private section from the end of a chunk and follows it
#   without checking it against the chunk, so a hostile chunk makes it read far outside the chunk
#   (and hand the processor a wrong size), and it reads the section with a value-tree reader that trusts
#   every count in it (one changed byte made it loop for minutes). The trailer is split and read by
#   splitVst3State (shell/Vst3StateTrailer.h), which bounds every count by the bytes left: a section that
#   claims more than the chunk holds is no section at all (the whole chunk goes to the processor, which
#   validates it), and a section that cannot be read refuses the whole state.
# - A state is applied whole or not at all: the bypass flag of the private section is applied only after
#   the processor took its chunk, and setState answers false when the processor refused the state (it
#   says so through StateRestoreStatus); JUCE always answers true once it has read the stream.
# - A program change or state restore that the processor announces with updateHostDisplay (program
#   changed) makes the controller take over the processor's values and (outside the host's own
#   setState, which the host follows with setComponentState) ask the host to re-read them, so the
#   processor need not send one automation message per parameter.
# - Every call into the host (restartComponent, setDirty, notifyProgramListChange, performEdit and its brackets) is
#   made on the thread the host drives the controller from (the one that initialised it) or inside one of the host's
#   calls (plugin/Vst3HostCalls.h). A restart request that arises elsewhere (the plug-in's own message thread: a new
#   tail) is held and made at the host's next call into the controller, or at a tick of the run loop the host offers
#   in its context. A value that changes elsewhere reaches the host as an output change of the next block.
# - Ardour 7 (7.3) holds a lock through its calls that load a program or a preset which its handler of a restart
#   request takes: in that host alone (known by its executable, its library folder or the name it gives the plug-in)
#   a request made inside such a call is sent after it from the message loop, and a program it chooses hands its
#   values out as output changes first (plugin/Vst3RestarterAfterHostCall.h).
# - A typed value (getParamValueByString) that the parameter finds no value in is refused: JUCE
#   always answers with a number and success.
# - A program the host chooses (it sets the program-change parameter on the controller) is not sent
#   back to the host as an edit: JUCE loads the program before the parameter holds its new value, finds
#   the two apart when the processor announces the program change, and answers with performEdit, which
#   a host takes for the user editing the preset it has just loaded.
# - The processor hears of every audio callback before the parameter changes that came with it
#   (AudioCallbackEntry), so that it knows the host's audio thread from the first value on. The client looks
#   the interface up once, when it makes the processor: a cross-cast in every block walked the processor's
#   class tree and compared type names.
# - A block takes no lock: JUCE takes the processor's callback lock (a priority-inheritance mutex) around every
#   block only to keep it apart from AudioProcessor::suspendProcessing, which nothing in this plug-in calls. A
#   processor marked suspended still plays silence.
# - A program the processor refuses leaves the program parameter at the current program, and the host is told
#   (JUCE kept the refused program in the parameter, and the host showed it).
# - The message thread is the quiet one of QuietMessageThread.cmake (included first).
# - The host's input events are read through WellFormedVst3Events (plugin/Vst3CheckedEvents.h), which leaves
#   out every event whose stated size the client cannot trust: JUCE copied a data event by its stated size,
#   and a size of 0xFFFFFFFF (JUCE's hosting makes one of a lone 0xF0) crashed the host.
# - A processor's announced change of latency reaches the host even when the latency stayed (a new tail).
# - The controller listens to the processor through a relay the processor keeps (shell/ProcessorListenerRelay.h), and
#   terminate waits for the notices under way in it: JUCE calls a listener outside the processor's listener lock, so a
#   notice from the processor's own thread (a new tail, told by its tick) could still be in the controller, using its
#   processor reference, while the host terminated and released it.
# - The parameters that stand for MIDI controllers (16 channels of 130 controller numbers, through which
#   hosts send the sustain pedal and other controllers) are answered from their number instead of one SDK
#   parameter object each: 2,080 objects of about 860 bytes made 1.7 MB of every instance. Hosts see the
#   same count, order, identifiers, titles, flags, values and texts.
# - The program list follows the processor's (a preset saved or gone while the instance lives, ProgramListRevision):
#   JUCE fixed the program parameter's step count, and the program a value names, at the count the instance was
#   built with. The processor's side of the parameter (plugin/Vst3ProgramList.h) reads a value against the count
#   of the moment; on a new list the controller's parameter takes the new step count and the current program's
#   value without an edit, and the host is told (notifyProgramListChange; restartComponent with titles and values
#   changed), on the host's thread only. A program parameter exists only when the instance was built with two
#   programs or more, as before.
# - A block's cost that does not scale with its frames: an instrument whose one output bus the host hands over in
#   the processor's own channel order renders straight into the host's channels (cleared first, as JUCE's mapped
#   buffer was) instead of into a scratch buffer that JUCE cleared whole and copied out after every block; any other
#   layout goes through JUCE's mapping as before. The walk over every parameter's changed-flag, for values set away
#   from the message thread, runs only in a block after such a value was set.
#
# The changes are the unified patch plugin/patches/juce_VST3_Wrapper.cpp.patch, against Debian's JUCE 7.0.5 source
# (cmake/JuceSourcePatch.cmake applies it; scripts/refresh-juce-patches writes it anew from an edited copy).
#
# Sets VANTOR_GUARDED_VST3_CLIENT to the source to compile instead of JUCE's client unit.

include(${PROJECT_SOURCE_DIR}/cmake/JuceSourcePatch.cmake)

# Kept below a VST3/ folder so that the client's own relative includes ("../utility/...") resolve through the
# include folder the target adds.
set(VANTOR_GUARDED_VST3_CLIENT ${CMAKE_CURRENT_BINARY_DIR}/guarded_vst3_client/VST3/juce_VST3_Wrapper.cpp)
vantor_patch_juce_source(${VANTOR_JUCE_CLIENT_DIR}/VST3/juce_VST3_Wrapper.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST3_Wrapper.cpp.patch
                         ${VANTOR_GUARDED_VST3_CLIENT})
