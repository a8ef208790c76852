# The window's facts as JSON, <build>/window-facts.json, written at build time from events/ and
# model/ by tools/window_facts.cpp, a program of the build machine (cmake/host_tools.cmake): the
# web page, its tests and the asset and package checks read them there (the program's header
# comment gives the JSON's fields).
set(QUILLOMET_WINDOW_FACTS ${PROJECT_BINARY_DIR}/window-facts.json)
add_custom_command(OUTPUT ${QUILLOMET_WINDOW_FACTS}
    COMMAND window_facts ${QUILLOMET_WINDOW_FACTS}
    DEPENDS window_facts
    COMMENT "Writing the window's facts into window-facts.json"
    VERBATIM)
add_custom_target(window_facts_json ALL DEPENDS ${QUILLOMET_WINDOW_FACTS})
