# Validates the desktop entry, then installs into a scratch DESTDIR of its own under the build
# folder, leaving the build folder's install manifest as it was, and checks that the entry's Exec
# and Icon name files that the install really put in place, that the manual page, licence,
# changelog and AppStream metainfo are there, and that both validators pass.

if(NOT DESKTOP_FILE_VALIDATE)
    message(FATAL_ERROR "desktop-file-validate not found (Debian package desktop-file-utils)")
endif()
if(NOT APPSTREAMCLI)
    message(FATAL_ERROR "appstreamcli not found (Debian package appstream)")
endif()

set(entry ${SOURCE_DIR}/packaging/similarity-lesson.desktop)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
# It exits 0 on mere hints and warnings, which a clean entry has none of either.
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${entry} (exit ${rc}):\n${out}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/keep_manifest.cmake)
file(REMOVE_RECURSE ${DESTDIR_ROOT})
set(prefix /usr)
set(ENV{DESTDIR} ${DESTDIR_ROOT})
run_keeping_manifest(${BUILD_DIR} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (exit ${rc}):\n${out}")
endif()
set(root ${DESTDIR_ROOT}${prefix})

file(STRINGS ${entry} exec_lines REGEX "^Exec=")
file(STRINGS ${entry} icon_line REGEX "^Icon=")
# The entry's own Exec comes first; its full-screen action starts the same program.
list(GET exec_lines 0 exec_line)
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_line}")
list(FIND exec_lines "Exec=${exec} --fullscreen" action)
if(action LESS 1)
    message(FATAL_ERROR "the entry has no action starting '${exec} --fullscreen': ${exec_lines}")
endif()
string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")
if(NOT exec STREQUAL "similarity-lesson" OR NOT icon STREQUAL "similarity-lesson")
    message(FATAL_ERROR "the entry starts '${exec}' with icon '${icon}', not similarity-lesson")
endif()

set(failures "")
set(program ${root}/bin/${exec})
if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
    string(APPEND failures "missing ${program}\n")
else()
    file(READ ${program} magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        string(APPEND failures "${program} is not an ELF program\n")
    endif()
    execute_process(COMMAND test -x ${program} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        string(APPEND failures "${program} is not executable\n")
    endif()
endif()

foreach(pair
        "share/applications/similarity-lesson.desktop=packaging/similarity-lesson.desktop"
        "share/icons/hicolor/scalable/apps/${icon}.svg=packaging/similarity-lesson.svg"
        "share/doc/similarity-lesson/copyright=packaging/copyright")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 installed)
    list(GET pair 1 source)
    if(NOT EXISTS ${root}/${installed})
        string(APPEND failures "missing ${root}/${installed}\n")
    else()
        file(SHA256 ${root}/${installed} got)
        file(SHA256 ${SOURCE_DIR}/${source} want)
        if(NOT got STREQUAL want)
            string(APPEND failures "${root}/${installed} differs from ${source}\n")
        endif()
    endif()
endforeach()

# The compressed ones hold their source exactly.
foreach(pair
        "share/man/man1/similarity-lesson.1.gz=packaging/similarity-lesson.1"
        "share/doc/similarity-lesson/changelog.gz=packaging/changelog")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 installed)
    list(GET pair 1 source)
    execute_process(COMMAND gzip -dc ${root}/${installed}
        RESULT_VARIABLE rc OUTPUT_VARIABLE got ERROR_VARIABLE err)
    file(READ ${SOURCE_DIR}/${source} want)
    if(NOT rc EQUAL 0)
        string(APPEND failures "${root}/${installed}: ${err}\n")
    elseif(NOT got STREQUAL want)
        string(APPEND failures "${root}/${installed} does not hold ${source}\n")
    endif()
endforeach()

# The metainfo validates on its own and launches the very desktop entry that was installed.
set(metainfo ${root}/share/metainfo/${APPSTREAM_ID}.metainfo.xml)
if(NOT EXISTS ${metainfo})
    string(APPEND failures "missing ${metainfo}\n")
else()
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # Infos pass (the ID's top-level name is not one the validator knows); errors and warnings not.
    if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
        string(APPEND failures "appstreamcli validate --no-net ${metainfo} (exit ${rc}):\n${out}\n")
    endif()
    file(READ ${metainfo} xml)
    if(NOT xml MATCHES "<launchable type=\"desktop-id\">([^<]+)</launchable>"
            OR NOT EXISTS ${root}/share/applications/${CMAKE_MATCH_1})
        string(APPEND failures "${metainfo} launches no installed desktop entry\n")
    endif()
    if(NOT xml MATCHES "<release version=\"${VERSION}\" date=\"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\"")
        string(APPEND failures "${metainfo} has no dated release ${VERSION}\n")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "cmake --install into ${DESTDIR_ROOT}:\n${failures}")
endif()
message(STATUS "installed ${exec}, its desktop entry, icon, manual page, metainfo and licence under ${root}")
