# Builds the Debian package and runs lintian, Debian's own package checker, on it: it must
# report no error and no warning. Information tags are shown but allowed.
find_program(LINTIAN lintian)
if(NOT LINTIAN)
    message("SKIPPED: lintian is not installed (sh scripts/install-deps.sh installs it)")
    return()
endif()

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages "${WORK}/*.deb")
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "package_lintian: cpack failed (${status}), made '${packages}': ${out}${err}")
endif()

# lintian refuses to run as root unless told it may.
set(options --display-level ">=info" --fail-on error,warning)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
    list(APPEND options --allow-root)
endif()
execute_process(COMMAND ${LINTIAN} ${options} ${packages}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "package_lintian: lintian found errors or warnings (status ${status})")
endif()
message(STATUS "package_lintian: no error and no warning on ${packages}")
