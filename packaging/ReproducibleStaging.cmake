# Run by CPack once the files are staged, before it packs them: every file and folder gets one
# time, that of the last commit, and every folder the same mode, so that a package built twice
# from the same commit, in any folder and at any time, is the same byte for byte. (CPack gives
# the members of a .deb the modes its umask leaves, so it runs under umask 022, as
# dpkg-buildpackage does.) SOURCE_DATE_EPOCH, when set, gives the time
# instead; a source without its history takes the date of the changelog's latest entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${CPACK_TELLWISP_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT epoch MATCHES "^[0-9]+$")
        file(STRINGS "${CPACK_TELLWISP_SOURCE_DIR}/debian/changelog" signatures
            REGEX "^ -- .*>  ")
        list(GET signatures 0 latest)
        string(REGEX REPLACE "^ -- .*>  " "" latest "${latest}")
        execute_process(COMMAND date -u -d "${latest}" +%s
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no time for the package's files (SOURCE_DATE_EPOCH is '${epoch}')")
endif()
# The archive writers that read it take it from here too; a zip's times are local times, here
# those of UTC wherever the package is made.
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
set(ENV{TZ} UTC)

file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
execute_process(COMMAND touch -h -d "@${epoch}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" ${staged}
    COMMAND_ERROR_IS_FATAL ANY)
# Files have the modes their install rules give; folders that staging made follow the umask.
foreach(path IN LISTS staged)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        file(CHMOD "${path}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
