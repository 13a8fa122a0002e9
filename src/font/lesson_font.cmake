# The lesson's own font, made at build time from Debian's fonts-ipafont-gothic by
# make_lesson_font.py (fontTools): the faces for the desktop's resource and the web folder, the
# metrics table the placement rules read, and the source face's licence. Sets lesson_font_dir.
set(LESSON_SOURCE_FONT /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf CACHE FILEPATH
    "The Gothic face the lesson's font is made from")
set(LESSON_SOURCE_FONT_COPYRIGHT /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH
    "The Debian copyright file that holds the source face's licence")
# Debian's own interpreter, where python3-fonttools is installed.
find_program(LESSON_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${LESSON_FONT_PYTHON} -c "import fontTools.subset, brotli"
                RESULT_VARIABLE font_tools_missing OUTPUT_QUIET ERROR_QUIET)
if(font_tools_missing OR NOT EXISTS ${LESSON_SOURCE_FONT} OR NOT EXISTS ${LESSON_SOURCE_FONT_COPYRIGHT})
    message(FATAL_ERROR "The lesson's font is made from ${LESSON_SOURCE_FONT} with fontTools: "
                        "install python3-fonttools python3-brotli fonts-ipafont-gothic (scripts/install-deps.sh run)")
endif()

set(lesson_font_dir ${PROJECT_BINARY_DIR}/font)
# Every character these sources hold goes into the font: the captions, the board's letters,
# and the web page's own messages.
file(GLOB lesson_font_texts CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/lesson/*.cpp ${PROJECT_SOURCE_DIR}/src/lesson/*.h
     ${PROJECT_SOURCE_DIR}/src/web/*.cpp ${PROJECT_SOURCE_DIR}/src/web/site/*)
set(lesson_font_outputs
    ${lesson_font_dir}/LessonGothic-Regular.ttf ${lesson_font_dir}/LessonGothic-Bold.ttf
    ${lesson_font_dir}/LessonGothic-Regular.woff2 ${lesson_font_dir}/LessonGothic-Bold.woff2
    ${lesson_font_dir}/lesson_font_metrics.cpp ${lesson_font_dir}/IPA_Font_License_Agreement_v1.0.txt)
add_custom_command(OUTPUT ${lesson_font_outputs}
    COMMAND ${LESSON_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/src/font/make_lesson_font.py
            --source ${LESSON_SOURCE_FONT} --licence ${LESSON_SOURCE_FONT_COPYRIGHT} --out ${lesson_font_dir}
            ${lesson_font_texts}
    DEPENDS ${PROJECT_SOURCE_DIR}/src/font/make_lesson_font.py ${lesson_font_texts} ${LESSON_SOURCE_FONT}
    COMMENT "Making the lesson's font"
    VERBATIM)
# A target in this folder, so that the build knows the rule: the targets that use the faces
# live in other folders, which do not see a custom command made here.
add_custom_target(lesson_font DEPENDS ${lesson_font_outputs})
