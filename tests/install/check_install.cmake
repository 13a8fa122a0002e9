# Validates the desktop entry, then installs into a scratch DESTDIR under the build folder and
# checks that the entry's Exec and Icon name files that the install really put in place.

if(NOT DESKTOP_FILE_VALIDATE)
    message(FATAL_ERROR "desktop-file-validate not found (Debian package desktop-file-utils)")
endif()

set(entry ${SOURCE_DIR}/packaging/similarity-lesson.desktop)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
# It exits 0 on mere hints and warnings, which a clean entry has none of either.
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${entry} (exit ${rc}):\n${out}")
endif()

file(REMOVE_RECURSE ${DESTDIR_ROOT})
set(prefix /usr)
set(ENV{DESTDIR} ${DESTDIR_ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (exit ${rc}):\n${out}")
endif()
set(root ${DESTDIR_ROOT}${prefix})

file(STRINGS ${entry} exec_line REGEX "^Exec=")
file(STRINGS ${entry} icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_line}")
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
        "share/icons/hicolor/scalable/apps/${icon}.svg=packaging/similarity-lesson.svg")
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

if(failures)
    message(FATAL_ERROR "cmake --install into ${DESTDIR_ROOT}:\n${failures}")
endif()
message(STATUS "installed ${exec}, its desktop entry and icon under ${root}")
