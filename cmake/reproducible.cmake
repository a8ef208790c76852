# The same commit gives the same bytes wherever and whenever it is built: no path of the build
# machine goes into a file, and every date that the packages record is the time of the last commit.
#
# QUILLOMET_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH from the environment when it is set there, else
# the commit time of the checked-out commit, else (a source tree without git) the time of this
# project's top CMakeLists.txt. Taken when the build folder is configured, and again whenever the
# checked-out commit changes: the build depends on the files where git keeps it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUILLOMET_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE QUILLOMET_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_result ERROR_QUIET)
        if(NOT git_result EQUAL 0)
            set(QUILLOMET_SOURCE_DATE_EPOCH "")
        endif()
        # HEAD's log, which every commit, checkout and reset writes to, with HEAD, the branch it
        # names and the packed references where git may keep that branch. Only those that exist:
        # a missing one would configure the folder again on every build.
        execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE git_branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        set(git_paths --git-path logs/HEAD --git-path HEAD --git-path packed-refs)
        if(git_branch)
            list(APPEND git_paths --git-path ${git_branch})
        endif()
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute ${git_paths}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE git_files OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REPLACE "\n" ";" git_files "${git_files}")
        foreach(git_file IN LISTS git_files)
            if(EXISTS ${git_file})
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_file})
            endif()
        endforeach()
    endif()
    if(NOT QUILLOMET_SOURCE_DATE_EPOCH)
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt QUILLOMET_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
if(NOT QUILLOMET_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: "
        "${QUILLOMET_SOURCE_DATE_EPOCH}")
endif()

# The source and build folders become relative names in debug information and in __FILE__;
# GCC takes the last map that matches, so a build folder inside the sources is named as such.
add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# CPack reads SOURCE_DATE_EPOCH for the dates in the .deb (the ar members and the tar entries).
set(QUILLOMET_CPACK_PROJECT_CONFIG ${PROJECT_BINARY_DIR}/QuillometCPackConfig.cmake)
file(CONFIGURE OUTPUT ${QUILLOMET_CPACK_PROJECT_CONFIG} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @QUILLOMET_SOURCE_DATE_EPOCH@)
endif()
]] @ONLY)
