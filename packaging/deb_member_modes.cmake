# Run by CPack once it has made the .deb: the three members of its ar archive (debian-binary,
# control.tar.gz, data.tar.xz) get the mode 0644. CPack writes them with the staging files' modes,
# which the builder's umask narrows (0600 under umask 077), so two builders' packages differed.
# Each member's header is 60 bytes of ASCII, its mode at byte 40, its size at byte 48.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} size)
    set(offset 8) # after "!<arch>\n"
    while(offset LESS size)
        file(READ ${package} header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 40 8 mode)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT mode STREQUAL "100644  ")
            math(EXPR mode_offset "${offset} + 40")
            execute_process(
                COMMAND printf "100644  "
                COMMAND dd of=${package} bs=1 seek=${mode_offset} conv=notrunc status=none
                RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR "Could not set the mode of a member of ${package}")
            endif()
        endif()
        # Members start at even offsets.
        math(EXPR offset "${offset} + 60 + ${member_size} + (${member_size} % 2)")
    endwhile()
endforeach()
