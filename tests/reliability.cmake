# Reliability: long random use against a reference, faults that must end cleanly, and the real
# program driven from outside through the X server and the accessibility bus, on Xvfb and under a
# Wayland compositor.

# The reference calculator (tests/reference/, shared with the fuzzers), checked on its own and
# once more under a decimal-comma locale, which it must not heed.
quillomet_add_test(tst_reference
    SOURCES tst_reference.cpp
    LIBRARIES quillomet_reference)
add_test(NAME tst_reference_decimal_comma COMMAND tst_reference)
set_tests_properties(tst_reference_decimal_comma PROPERTIES
    ENVIRONMENT "LOCPATH=${CMAKE_CURRENT_BINARY_DIR}/locale;QUILLOMET_TEST_LOCALE=de_DE.UTF-8"
    FIXTURES_REQUIRED decimal_comma)

quillomet_add_test(tst_random_use
    SOURCES tst_random_use.cpp
    LIBRARIES quillomet_window quillomet_reference)

quillomet_add_test(tst_faults
    SOURCES tst_faults.cpp)
target_compile_definitions(tst_faults PRIVATE QUILLOMET_BINARY="$<TARGET_FILE:quillomet>")
add_dependencies(tst_faults quillomet)

include(${PROJECT_SOURCE_DIR}/cmake/python_test.cmake)
quillomet_python_test(atspi_drive ${CMAKE_CURRENT_SOURCE_DIR}/atspi_drive.py
    $<TARGET_FILE:quillomet>)
set_tests_properties(atspi_drive PROPERTIES TIMEOUT 120
    ENVIRONMENT QUILLOMET_WINDOW_FACTS=${QUILLOMET_WINDOW_FACTS})

# What a screen reader user hears: Debian's Orca against the program on an Xvfb of its own. One
# Orca of a user runs at a time; a run waits for another's to end.
quillomet_python_test(orca_drive ${CMAKE_CURRENT_SOURCE_DIR}/orca_drive.py
    $<TARGET_FILE:quillomet>)
set_tests_properties(orca_drive PROPERTIES TIMEOUT 300 RESOURCE_LOCK orca
    ENVIRONMENT QUILLOMET_WINDOW_FACTS=${QUILLOMET_WINDOW_FACTS})

# The program on a Wayland desktop (weston with Xwayland) where Qt's Wayland plugin is installed
# beside the xcb plugin.
quillomet_python_test(wayland_drive ${CMAKE_CURRENT_SOURCE_DIR}/wayland_drive.py
    $<TARGET_FILE:quillomet> ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms
    ${QUILLOMET_WINDOW_FACTS})
set_tests_properties(wayland_drive PROPERTIES TIMEOUT 240
    ENVIRONMENT QUILLOMET_WINDOW_FACTS=${QUILLOMET_WINDOW_FACTS})
