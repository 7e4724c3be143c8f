# Copies one of JUCE's sources into the build folder with a checked-in unified patch applied, so that the
# changes this build makes to JUCE's code can be read, reviewed and refreshed with ordinary tools (the patches
# are against Debian's JUCE sources: the plug-in clients' in plugin/patches/, the modules' in cmake/juce/patches/).
#
# The patch is first tried with `patch --dry-run` and no fuzz: when JUCE's text has changed under a hunk, the
# configuration stops and names the patch, and nothing is written. A patched text may hold the placeholder
# @VANTOR_QUIET_MESSAGE_THREAD_HEADER@, which becomes the path of the quiet message thread's header (its place
# depends on the build folder). The output is rewritten only when its text changed, so a new configuration does
# not recompile the client.
#
# scripts/refresh-juce-patches writes the patches anew from the patched copies of a build folder.

include_guard(GLOBAL)

find_program(VANTOR_PATCH_PROGRAM patch)
if(NOT VANTOR_PATCH_PROGRAM)
    message(FATAL_ERROR "The program 'patch' is needed to build JUCE's patched sources: run scripts/install-deps")
endif()

# vantor_patch_juce_source(<JUCE source> <patch file> <output>)
function(vantor_patch_juce_source original patch_file output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original} ${patch_file})
    set(work ${output}.new)
    file(READ ${original} text)
    file(WRITE ${work} "${text}")

    set(apply ${VANTOR_PATCH_PROGRAM} --batch --forward --fuzz=0 --no-backup-if-mismatch --reject-file=-
              --input=${patch_file} ${work})
    execute_process(COMMAND ${apply} --dry-run RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE report)
    if(failed)
        file(REMOVE ${work})
        message(FATAL_ERROR "The patch ${patch_file} does not apply to JUCE's ${original}:\n${report}\n"
                            "Review JUCE's source and update the patch (see scripts/refresh-juce-patches).")
    endif()
    execute_process(COMMAND ${apply} --silent RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE report)
    if(failed)
        file(REMOVE ${work})
        message(FATAL_ERROR "Applying ${patch_file} to a copy of ${original} failed:\n${report}")
    endif()

    file(READ ${work} text)
    string(REPLACE "@VANTOR_QUIET_MESSAGE_THREAD_HEADER@" "${VANTOR_QUIET_MESSAGE_THREAD_HEADER}" text "${text}")
    file(WRITE ${work} "${text}")
    file(COPY_FILE ${work} ${output} ONLY_IF_DIFFERENT)
    file(REMOVE ${work})
endfunction()
