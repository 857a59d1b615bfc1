# The desktop entry and the AppStream data, checked by the validators software centres and
# desktops rely on. appstreamcli fails on errors and warnings; --no-net keeps it off the
# network, so the screenshot's address is checked for form only.
foreach(tool appstreamcli desktop-file-validate)
    find_program(path_${tool} ${tool})
    if(NOT path_${tool})
        message("SKIPPED: ${tool} is not installed (sh scripts/install-deps.sh installs it)")
        return()
    endif()
endforeach()

function(validate)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    list(JOIN ARGN " " command)
    message("${command}:\n${out}${err}")
    # desktop-file-validate exits 0 even for some complaints, so any output is a failure too.
    if(NOT status EQUAL 0 OR (ARGV0 MATCHES "desktop-file-validate" AND NOT "${out}${err}" STREQUAL ""))
        message(FATAL_ERROR "package_validators: ${ARGV0} failed (status ${status})")
    endif()
endfunction()

validate(${path_appstreamcli} validate --no-net --pedantic "${METAINFO}")
validate(${path_desktop-file-validate} "${DESKTOP_ENTRY}")
