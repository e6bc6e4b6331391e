# Installed files beyond the program, and the Windows zip that CPack builds from them. The Debian
# package is built from debian/ by debhelper, which runs these install rules.

set(TELLWISP_COMPONENT_ID com.tellwisp.Sender)
set(TELLWISP_PACKAGE_NAME tellwisp-sender)
# The packages carry the version's first three numbers.
set(CPACK_PACKAGE_VERSION
    ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
if(WIN32)
    set(CPACK_PACKAGE_FILE_NAME TellwispSender-${CPACK_PACKAGE_VERSION}-win64)
endif()
# Installed files made from templates that name the version.
set(packaging_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)

if(NOT WIN32)
    # What a desktop needs to list the program: the entry, the icon theme's icons and the
    # AppStream metainfo, all named by the component id.
    configure_file(resources/${TELLWISP_COMPONENT_ID}.desktop.in
        ${packaging_dir}/${TELLWISP_COMPONENT_ID}.desktop @ONLY)
    install(FILES ${packaging_dir}/${TELLWISP_COMPONENT_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES resources/${TELLWISP_COMPONENT_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 32 48 64 128 256)
        install(FILES resources/icons/tellwisp-sender-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TELLWISP_COMPONENT_ID}.png)
    endforeach()
    install(FILES resources/icons/tellwisp-sender.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TELLWISP_COMPONENT_ID}.svg)

    # The manual page goes compressed without a name or time stamp, so that the same sources
    # give the same package.
    find_program(TELLWISP_GZIP gzip REQUIRED)
    add_custom_command(OUTPUT ${packaging_dir}/TellwispSender.1.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/resources/TellwispSender.1
            ${packaging_dir}/TellwispSender.1
        COMMAND ${TELLWISP_GZIP} -9nf ${packaging_dir}/TellwispSender.1
        DEPENDS resources/TellwispSender.1
        VERBATIM)
    add_custom_target(tellwisp_packaging_files ALL DEPENDS ${packaging_dir}/TellwispSender.1.gz)
    install(FILES ${packaging_dir}/TellwispSender.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # The copyright file and the changelog are the Debian package's (debian/).

    # A stripped program (cpack, `cmake --install --strip`) also loses the compilers' notes,
    # which only name the compiler versions, as Debian's own packages do.
    find_program(TELLWISP_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY})
    if(TELLWISP_OBJCOPY)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${TELLWISP_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/TellwispSender\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endif()
endif()

if(WIN32)
    # The portable folder: the Qt and MinGW DLLs and plugins that the program loads, beside it,
    # and a short README.
    string(REGEX REPLACE "." "=" TELLWISP_TITLE_RULE "${TELLWISP_TITLE}") # its underline
    configure_file(resources/README-windows.txt.in ${packaging_dir}/README.txt @ONLY)
    install(FILES ${packaging_dir}/README.txt DESTINATION .)
    install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
    if(MINGW)
        # The compiler's runtime, which the program and Qt link dynamically.
        foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
                message(FATAL_ERROR "${runtime} of the MinGW compiler was not found")
            endif()
            file(REAL_PATH "${runtime_path}" runtime_path)
            install(FILES ${runtime_path} DESTINATION .)
            list(APPEND runtime_paths ${runtime_path})
        endforeach()
    endif()

    # The licences of everything in the folder: the program's own, and a notice naming each
    # DLL, its version and the Debian source package it was built from, with the full licence
    # texts from the Debian packages installed here.
    install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
    get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
    if(EXISTS ${qt_prefix}/debian-source-version)
        file(STRINGS ${qt_prefix}/debian-source-version qt_source_version LIMIT_COUNT 1)
    else()
        execute_process(COMMAND dpkg-query -W -f=\${source:Version} qt6-base-dev
            OUTPUT_VARIABLE qt_source_version COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(notices ${packaging_dir}/THIRD-PARTY-NOTICES.txt)
    execute_process(
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows-notices.sh ${notices}
            ${qt_source_version}
            Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
            styles/qmodernwindowsstyle.dll -- ${runtime_paths}
        COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${notices} DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME ${TELLWISP_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR Tellwisp)
set(CPACK_PACKAGE_CONTACT "Tellwisp <support@tellwisp.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "send push notifications to every user of a Tellwisp app")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.tellwisp.com)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
if(NOT MINGW) # a MinGW program is stripped by its linker (see CMakeLists.txt)
    set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The same commit gives the same packages: fixed file times and folder modes.
set(CPACK_TELLWISP_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/ReproducibleStaging.cmake)
if(WIN32)
    # The publisher's signature on the program, DLLs and plugins, before their times are set.
    list(PREPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/SignStaging.cmake)
endif()

if(WIN32)
    set(CPACK_GENERATOR ZIP)
endif()

# The packages' version, and the zip's name where it is set here, for the scripts that make and
# check them: a shell file in the build folder.
set(package_env "TELLWISP_PACKAGE_VERSION=${CPACK_PACKAGE_VERSION}\n")
if(CPACK_PACKAGE_FILE_NAME)
    string(APPEND package_env "TELLWISP_PACKAGE_FILE_NAME=${CPACK_PACKAGE_FILE_NAME}\n")
endif()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/package.env CONTENT "${package_env}")

# The changelog, the metainfo's releases and the manual page's header are written by hand for
# each release. In each FILE the first line that PATTERN matches is the newest entry, whose
# version, PATTERN's group, must be the one being built.
function(tellwisp_check_release_record file pattern)
    file(STRINGS ${file} newest REGEX "${pattern}" LIMIT_COUNT 1)
    string(REGEX MATCH "${pattern}" newest "${newest}")
    if(NOT CMAKE_MATCH_1 STREQUAL CPACK_PACKAGE_VERSION)
        message(FATAL_ERROR "The newest entry of ${file} is for '${CMAKE_MATCH_1}', but the "
            "version in project() gives packages of ${CPACK_PACKAGE_VERSION}: the two must agree.")
    endif()
endfunction()
# The Debian package's changelog: its version is this one with a Debian revision.
tellwisp_check_release_record(debian/changelog "^tellwisp-sender \\(([^)]*)-[^-)]*\\)")
tellwisp_check_release_record(resources/${TELLWISP_COMPONENT_ID}.metainfo.xml
    "<release version=\"([^\"]*)\"")
tellwisp_check_release_record(resources/TellwispSender.1 "^\\.TH .*\"Tellwisp Sender ([^\"]*)\"")

include(CPack)
