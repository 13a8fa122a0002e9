# Builds the Debian package into a scratch folder under the build folder, checks that it carries
# the licence, the changelog, the manual page and the metainfo, and, where lintian is installed,
# that lintian finds no error and no warning in it.

include(${CMAKE_CURRENT_LIST_DIR}/keep_manifest.cmake)
file(REMOVE_RECURSE ${SCRATCH})
run_keeping_manifest(${BUILD_DIR} ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${SCRATCH})
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed (exit ${rc}):\n${out}")
endif()
# cpack installs from the build folder too: the list of a real install there must outlive it.
list(FIND touched install_manifest.txt at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "cpack wrote ${BUILD_DIR}/install_manifest.txt, where the README's uninstall line "
                        "would take the package's /usr paths for the last install's")
endif()
file(GLOB debs ${SCRATCH}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages in ${SCRATCH}, not one: ${debs}")
endif()

set(root ${SCRATCH}/contents)
execute_process(COMMAND dpkg-deb -x ${debs} ${root}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${debs} (exit ${rc}):\n${out}")
endif()

set(failures "")
set(doc ${root}/usr/share/doc/similarity-lesson)
if(NOT EXISTS ${doc}/copyright)
    string(APPEND failures "no /usr/share/doc/similarity-lesson/copyright\n")
else()
    file(STRINGS ${doc}/copyright format LIMIT_COUNT 1)
    if(NOT format STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        string(APPEND failures "the copyright file is not in the machine-readable format: '${format}'\n")
    endif()
endif()
foreach(pair
        "usr/share/doc/similarity-lesson/changelog.gz=packaging/changelog"
        "usr/share/man/man1/similarity-lesson.1.gz=packaging/similarity-lesson.1")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 packed)
    list(GET pair 1 source)
    execute_process(COMMAND gzip -dc ${root}/${packed}
        RESULT_VARIABLE rc OUTPUT_VARIABLE got ERROR_VARIABLE err)
    file(READ ${SOURCE_DIR}/${source} want)
    if(NOT rc EQUAL 0)
        string(APPEND failures "/${packed}: ${err}\n")
    elseif(NOT got STREQUAL want)
        string(APPEND failures "/${packed} does not hold ${source}\n")
    endif()
endforeach()
if(NOT EXISTS ${root}/usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml)
    string(APPEND failures "no /usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml\n")
endif()

if(LINTIAN)
    # --fail-on sets the exit status; the tag lines say why. Infos are allowed.
    execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${debs}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
        string(APPEND failures "lintian ${debs} (exit ${rc}):\n${out}${err}\n")
    else()
        message(STATUS "lintian: no errors, no warnings\n${out}")
    endif()
else()
    message(STATUS "lintian is not installed: its verdict is not checked")
endif()

if(failures)
    message(FATAL_ERROR "${debs}:\n${failures}")
endif()
message(STATUS "${debs} carries the licence, changelog, manual page and metainfo")
