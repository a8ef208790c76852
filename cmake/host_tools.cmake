# The programs that run on the build machine while the project builds and tests: the window's
# facts and the picture tools (tools/), the native twins of the web core's differential test
# (tests/differential/). Each is declared once, beside its sources, for every build:
#
#   quillomet_host_tool(<name> SOURCES <file>... [LIBRARIES <target>...]
#       [DEFINITIONS <definition>...] [BUILD_OPTIONS -D<variable>=<value>...])
#
# and used by its target name, <name>, in a custom command or a test. A native build makes it as
# one of its own programs. A cross build (the web's Emscripten, the Windows MinGW) cannot run what
# it compiles, and a program whose BUILD_OPTIONS change the libraries under it cannot share them:
# there <name> is imported from a native build of this same source tree, made inside the build
# folder (host-tools/, or host-tools-<name>/ with BUILD_OPTIONS) by the build machine's own
# compiler and libraries, its Qt included, with QUILLOMET_HOST_TOOLS=ON. That build keeps to
# model/, form/, events/ and these programs, and makes at each build just those asked of it.
option(QUILLOMET_HOST_TOOLS "Build only model/, form/, events/ and the build machine's tools" OFF)

function(quillomet_host_tool name)
    cmake_parse_arguments(PARSE_ARGV 1 tool "" "" "SOURCES;LIBRARIES;DEFINITIONS;BUILD_OPTIONS")
    if(QUILLOMET_HOST_TOOLS OR NOT (CMAKE_CROSSCOMPILING OR tool_BUILD_OPTIONS))
        add_executable(${name} ${tool_SOURCES})
        target_link_libraries(${name} PRIVATE ${tool_LIBRARIES})
        target_compile_definitions(${name} PRIVATE ${tool_DEFINITIONS})
        if(QUILLOMET_HOST_TOOLS)
            # Where the build that asked for it imports it from.
            set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
        endif()
        return()
    endif()

    set(build host-tools)
    if(tool_BUILD_OPTIONS)
        set(build host-tools-${name})
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        IMPORTED_LOCATION ${PROJECT_BINARY_DIR}/${build}/${name})
    # The native builds are set up once every program is declared, at the end of the top folder.
    get_property(builds GLOBAL PROPERTY quillomet_host_builds)
    if(NOT builds)
        cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL quillomet_add_host_builds)
    endif()
    if(NOT build IN_LIST builds)
        set_property(GLOBAL APPEND PROPERTY quillomet_host_builds ${build})
        set_property(GLOBAL PROPERTY quillomet_${build}_options ${tool_BUILD_OPTIONS})
    endif()
    set_property(GLOBAL APPEND PROPERTY quillomet_${build}_programs ${name})
endfunction()

# One native build of this tree for each set of options, making the programs declared for it.
function(quillomet_add_host_builds)
    include(ExternalProject)
    get_property(builds GLOBAL PROPERTY quillomet_host_builds)
    foreach(build IN LISTS builds)
        get_property(options GLOBAL PROPERTY quillomet_${build}_options)
        get_property(programs GLOBAL PROPERTY quillomet_${build}_programs)
        set(folder ${PROJECT_BINARY_DIR}/${build})
        # Under make the build is a recursive $(MAKE), which shares the build's job slots; a plain
        # command would get none ("jobserver unavailable").
        if(CMAKE_GENERATOR MATCHES "Makefiles")
            set(make $(MAKE) ${programs})
        else()
            set(make ${CMAKE_COMMAND} --build ${folder} --target ${programs})
        endif()
        list(TRANSFORM programs PREPEND ${folder}/ OUTPUT_VARIABLE files)
        # Nothing of the cross build's setup goes in: the build machine's defaults find its
        # compiler and its Qt.
        ExternalProject_Add(${build}
            SOURCE_DIR ${PROJECT_SOURCE_DIR}
            BINARY_DIR ${folder}
            CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CXXFLAGS
                --unset=LDFLAGS --unset=CMAKE_TOOLCHAIN_FILE ${CMAKE_COMMAND}
            CMAKE_ARGS -DQUILLOMET_HOST_TOOLS=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
                -DQUILLOMET_WERROR=${QUILLOMET_WERROR} ${options}
            BUILD_COMMAND ${make}
            INSTALL_COMMAND ""
            BUILD_ALWAYS ON
            BUILD_BYPRODUCTS ${files})
        foreach(program IN LISTS programs)
            add_dependencies(${program} ${build})
        endforeach()
    endforeach()
endfunction()
