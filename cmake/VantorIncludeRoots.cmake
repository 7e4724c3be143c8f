# Include roots the build enforces. Every library folder gets a public include root of its own under the
# build tree: a folder that holds links to that library folder's files and subfolders only (subfolders that
# are library folders themselves are left out). A library sees its own root and the roots of the libraries
# it links, so a header of a higher layer is not found and an upward include fails to compile, while every
# include keeps its spelling below the repository root ("dsp/common/Random.h").
#
# The links are made when CMake configures; a file added to or removed from a library folder makes the
# build configure again.

set(VANTOR_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include-roots)

# vantor_include_root(<target> <folder>): gives <target> the include root of <folder> (relative to the
# repository root) as its public include folder.
function(vantor_include_root target folder)
    string(REPLACE "/" "_" name "${folder}")
    set(root ${VANTOR_INCLUDE_ROOTS}/${name})
    get_property(made GLOBAL PROPERTY VANTOR_INCLUDE_ROOT_${name})
    if(NOT made)
        set_property(GLOBAL PROPERTY VANTOR_INCLUDE_ROOT_${name} TRUE)
        file(REMOVE_RECURSE ${root})
        file(MAKE_DIRECTORY ${root}/${folder})
        file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
             ${PROJECT_SOURCE_DIR}/${folder}/*)
        foreach(entry IN LISTS entries)
            set(source ${PROJECT_SOURCE_DIR}/${folder}/${entry})
            if(IS_DIRECTORY ${source} AND EXISTS ${source}/CMakeLists.txt)
                continue() # a library of its own, with its own root
            endif()
            if(entry STREQUAL "CMakeLists.txt")
                continue()
            endif()
            file(CREATE_LINK ${source} ${root}/${folder}/${entry} SYMBOLIC)
        endforeach()
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
