file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^ostravel \\(${VERSION}\\) ")
    message(FATAL_ERROR "package_release: the changelog's newest entry is '${first}', "
                        "not version ${VERSION}")
endif()
file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\"")
    message(FATAL_ERROR "package_release: ${METAINFO} names no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "package_release: the AppStream data's newest release is "
                        "${CMAKE_MATCH_1}, not ${VERSION}")
endif()
