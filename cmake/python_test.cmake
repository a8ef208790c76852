# Tests run by Debian's python3: its python3-gi, gir1.2-atspi-2.0 and python3-xlib serve Debian's
# own python3, which another python3 earlier on the PATH may not see. Without any python3 the test
# is skipped (77: a tool it needs is missing), as the scripts skip where a tool is missing.
find_program(QUILLOMET_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(QUILLOMET_DEBIAN_PYTHON python3)

# quillomet_python_test(<name> <script> [<argument>...])
function(quillomet_python_test name script)
    if(QUILLOMET_DEBIAN_PYTHON)
        add_test(NAME ${name} COMMAND ${QUILLOMET_DEBIAN_PYTHON} ${script} ${ARGN})
    else()
        add_test(NAME ${name} COMMAND sh -c "echo 'SKIP: python3 is not installed'; exit 77")
    endif()
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
