# JUCE's VST2 client, compiled from a copy whose entry point hands the new effect to
# vantor::guardVst2Effect (Vst2EntryGuard.cpp) before returning it to the host: the client crashes on
# a negative frame count and on a system-exclusive event without data, and the guard refuses those
# before the client sees them. The guard reads a typed value (effString2Parameter) itself when the parameter reads
# typed text (Vst2TypedValue.h): a text that names no value is refused and leaves the parameter as it is (JUCE always
# sets a number and answers success), and a value is set through the client's own setParameter.
# Suspend and resume (effMainsChanged) free and reallocate the buffers a process call writes: a host that
# suspends on one thread while another processes would have the process call write freed memory. The entry guard
# keeps them apart with a vantor::Vst2ProcessGate per effect: suspend and resume wait for a running process call,
# and a process call (or an event delivery) that meets a suspend or resume under way writes silence (drops its
# events) instead of waiting. The client's copy writes silence for an instance suspended after it played.
#
# The numbers of the VST 2.4 interface that the free header does not know (it gives them placeholder values no
# host sends or understands, and flags it does not know the value 0): the opcodes of bypass, tail size, keyboard
# focus and MIDI channel counts the host asks reach the client from the entry guard under the header's placeholders;
# the guard answers effGetParameterProperties itself (Vst2ParameterProperties.h: switches, steps and groups of the
# parameters). The client's copy takes from Vst2Interface.h the notices of changed processing figures
# (audioMasterIOChanged) and of a changed display (audioMasterUpdateDisplay) and the vendor-specific call it sends,
# the pin flags (else hosts read the stereo output as two inactive mono pins), and the SMPTE frame rates and fields
# of the host's time info. A pin's texts end inside their fields (a label too long for the short one gives it the
# channel's abbreviation).
#
# A program or a chunk the host hands over itself (effSetProgram, effSetChunk) brings no display update, inside the
# call or after it: hosts take one for an edit of the program they loaded (Ardour marks it modified). The entry guard
# marks the host's call (shell/HostHandOver.h), and the client drops the program change from what the processor
# announces under that mark; a program the host hands over on its audio thread applies in the audio and is announced
# at the plug-in's next tick, on its own thread, under the same mark (the editor hears of it, the host does not).
#
# Closing the host's editor (effEditClose) closes the display connection too when no editor is left, inside the
# host's call, where the host's thread is the message thread: done later from the plug-in's message thread, it was
# still open (and read) for a moment after the call, and a display that went away then ended the host.
#
# The latency field: the client sets it in resume(), on the host's thread, and again when the processor reports
# a change, on the thread that reports it: here the plug-in's own message thread, which also announces a new tail
# as a latency change (so that hosts read the tail again). The announcement stores the latency only when it
# really changed, and both stores are atomic, so that the two threads never write the field at once.
#
# The program count follows the processor's program list (a preset saved or gone while the instance lives): JUCE
# set the effect's numPrograms once. A changed count is stored (atomically, as the latency) when the processor
# announces a change, and the host is told with ioChanged and updateDisplay, the notices on which a host may read
# the effect's fields and the program names again; the interface has no notice of a new program list.
#
# A block takes no lock: JUCE takes the processor's callback lock (a priority-inheritance mutex) around every
# block only to keep it apart from AudioProcessor::suspendProcessing, which nothing in this plug-in calls (the
# host's suspend and resume meet the process gate above). A processor marked suspended still plays silence.
#
# The output-only channels are not cleared before the block: the processor writes every frame of every output
# channel of every block (silence too), so JUCE's clear was a second pass over the outputs on every call.
#
# The block's rare paths (the first block, a suspended processor, a host that hands one buffer for two channels)
# run in cold helpers out of the block's code, and the buffer handed to the processor is kept and pointed at the
# channels anew each block, so that no block ends by freeing a buffer's (empty) storage.
#
# The message thread is the quiet one of QuietMessageThread.cmake (included first).
#
# The changes are the unified patch plugin/patches/juce_VST_Wrapper.cpp.patch, against Debian's JUCE 7.0.5 source
# (cmake/JuceSourcePatch.cmake applies it; scripts/refresh-juce-patches writes it anew from an edited copy).
#
# Sets VANTOR_GUARDED_VST2_CLIENT to the source to compile instead of JUCE's client unit.

include(${PROJECT_SOURCE_DIR}/cmake/JuceSourcePatch.cmake)

# Kept below a VST/ folder so that the client's own relative includes ("../utility/...") resolve through the
# include folder the target adds.
set(VANTOR_GUARDED_VST2_CLIENT ${CMAKE_CURRENT_BINARY_DIR}/guarded_vst2_client/VST/juce_VST_Wrapper.cpp)
vantor_patch_juce_source(${VANTOR_JUCE_CLIENT_DIR}/VST/juce_VST_Wrapper.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST_Wrapper.cpp.patch
                         ${VANTOR_GUARDED_VST2_CLIENT})
