# Writes SITE/sw.js from TEMPLATE with a cache name taken from the hash of the folder's files.
set(content "")
foreach(f index.html lesson.css lesson.js shell.js manifest.webmanifest icon.svg LessonGothic-Regular.woff2
          LessonGothic-Bold.woff2)
    file(SHA256 ${SITE}/${f} h)
    string(APPEND content ${h})
endforeach()
string(SHA256 hash "${content}")
string(SUBSTRING ${hash} 0 16 LESSON_WEB_HASH)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
