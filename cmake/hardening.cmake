# The program hardened as Debian builds its own packages: a stack protector, the checked forms of
# libc's string and memory calls, and relocations made read-only once bound, all at start. The
# flags are dpkg-buildflags' own for this Debian, less its optimisation and debug flags (the build
# type sets those) and its path maps (cmake/reproducible.cmake sets those, for the build folder as
# well). Not for the sanitizer and fuzzing builds, which instrument the same calls, nor for a
# cross or web build, which has no Debian below it.
if(EMSCRIPTEN OR CMAKE_CROSSCOMPILING OR QUILLOMET_SANITIZE OR QUILLOMET_FUZZ)
    return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    return()
endif()

function(quillomet_debian_flags kind out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env
        "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
        "DEB_${kind}_MAINT_STRIP=-g -O2"
        ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

quillomet_debian_flags(CXXFLAGS hardening_compile_flags)
quillomet_debian_flags(CPPFLAGS hardening_preprocessor_flags)
quillomet_debian_flags(LDFLAGS hardening_link_flags)
add_compile_options(${hardening_compile_flags})
# The checked calls need the optimiser; an unoptimised build would only warn that they are off.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${hardening_preprocessor_flags}>")
add_link_options(${hardening_link_flags})
