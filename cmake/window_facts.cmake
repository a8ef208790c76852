# The window's facts as JSON, <build>/window-facts.json, written by tools/window_facts.cpp at build
# time from events/ and model/: the web page, its tests and the asset and package checks read
# them there (the program's header comment gives the JSON's fields). The program runs on the build
# machine, so a cross build (the web's Emscripten, the Windows MinGW) makes it with the build
# machine's own compiler, as a "core only" build of this project (no Qt) of its own.
set(QUILLOMET_WINDOW_FACTS ${PROJECT_BINARY_DIR}/window-facts.json)

if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(facts_dir ${PROJECT_BINARY_DIR}/window-facts-build)
    set(facts_program ${facts_dir}/window_facts)
    # Under make the sub-build is a recursive $(MAKE), which shares the build's job slots; a plain
    # command would get none ("jobserver unavailable").
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(facts_build $(MAKE) window_facts)
    else()
        set(facts_build ${CMAKE_COMMAND} --build ${facts_dir} --target window_facts)
    endif()
    # Nothing of the cross build's setup goes in: the build machine's defaults find its compiler.
    ExternalProject_Add(window_facts_build
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${facts_dir}
        CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CXXFLAGS
            --unset=LDFLAGS --unset=CMAKE_TOOLCHAIN_FILE ${CMAKE_COMMAND}
        CMAKE_ARGS -DQUILLOMET_CORE_ONLY=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
            -DQUILLOMET_WERROR=${QUILLOMET_WERROR}
        BUILD_COMMAND ${facts_build}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${facts_program})
else()
    add_executable(window_facts ${PROJECT_SOURCE_DIR}/tools/window_facts.cpp)
    target_link_libraries(window_facts PRIVATE quillomet_events)
    list(JOIN QUILLOMET_ICON_SIZES "," icon_sizes)
    list(JOIN QUILLOMET_WEB_ICON_SIZES "," web_icon_sizes)
    list(JOIN QUILLOMET_MASKABLE_ICON_SIZES "," maskable_icon_sizes)
    target_compile_definitions(window_facts PRIVATE
        QUILLOMET_ICON_SIZES=${icon_sizes}
        QUILLOMET_WEB_ICON_SIZES=${web_icon_sizes}
        QUILLOMET_MASKABLE_ICON_SIZES=${maskable_icon_sizes})
    set(facts_program $<TARGET_FILE:window_facts>)
endif()

add_custom_command(OUTPUT ${QUILLOMET_WINDOW_FACTS}
    COMMAND ${facts_program} ${QUILLOMET_WINDOW_FACTS}
    DEPENDS ${facts_program}
    COMMENT "Writing the window's facts into window-facts.json"
    VERBATIM)
add_custom_target(window_facts_json ALL DEPENDS ${QUILLOMET_WINDOW_FACTS})
if(CMAKE_CROSSCOMPILING)
    add_dependencies(window_facts_json window_facts_build)
endif()
