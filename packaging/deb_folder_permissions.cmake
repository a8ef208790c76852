# Run by CPack once it has installed the package's files into its staging folder, before it packs
# them: every folder there becomes 0755. CMake makes them with the builder's umask taken off the
# default permissions, so a builder with umask 077 got folders of 0700 in the .deb, unlike every
# other builder's.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
        file(CHMOD "${entry}" DIRECTORY_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
