# cmake -DSTAGE=DIR -DASSETS=DIR -DRESOURCES=DIR -P stage-pack.cmake
# Lays out what the page preloads (assets/, resources/) and writes pack.list: one line per file,
# its size and its path, which the game checks before it starts.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/assets ${STAGE}/resources)
file(COPY ${ASSETS}/ DESTINATION ${STAGE}/assets PATTERN ".artgen-stamp" EXCLUDE)
file(COPY ${RESOURCES}/ DESTINATION ${STAGE}/resources)
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/assets/* ${STAGE}/resources/*)
list(SORT files)
set(list "")
foreach(f ${files})
  file(SIZE ${STAGE}/${f} size)
  string(APPEND list "${size} ${f}\n")
endforeach()
file(WRITE ${STAGE}/pack.list "${list}")
