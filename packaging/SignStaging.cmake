# Run by CPack for the Windows zip once the files are staged, before ReproducibleStaging.cmake
# gives them their time: signs the program and every DLL and plugin with Authenticode when the
# publisher's certificate is given (packaging/windows-sign.sh tells how); without it, nothing.
if(NOT DEFINED ENV{TELLWISP_SIGNING_PKCS12} AND NOT DEFINED ENV{TELLWISP_SIGNING_PASSWORD_FILE})
    return()
endif()
file(GLOB_RECURSE signed LIST_DIRECTORIES false
    "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll")
list(SORT signed)
execute_process(COMMAND bash "${CPACK_TELLWISP_SOURCE_DIR}/packaging/windows-sign.sh" ${signed}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    # CPack goes on to pack what is staged all the same: nothing half signed is left to pack.
    file(REMOVE_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
    message(FATAL_ERROR "Signing the zip's files failed (see windows-sign's message above); no zip "
        "was made.")
endif()
