# cmake -DSTAGE=DIR -DASSETS=DIR -DRESOURCES=DIR -DNODE=node -P stage-pack.cmake
# Lays out the page's data as packs, one folder each under STAGE, so the page fetches only what
# the screen in front needs: "core" (documents, the loading screen's pictures, fonts, effects),
# "sheets" (the sprite sheets every language shares), one UI sheet per language, and the music,
# which the game can start without. Each pack carries its list, one line per file with its size
# and path, which the game checks before it uses the files: pack.list for the core,
# pack-NAME.list for the others.
set(PACKS music ui-zh ui-en sheets)
set(music_MATCH "^assets/sounds/(MainUI|Level01|Boss01|Warning)\\.ogg$")
set(ui-zh_MATCH "^assets/UI/UI\\.(png|plist)$")
set(ui-en_MATCH "^assets/UI/UI_eng\\.(png|plist)$")
set(sheets_MATCH "^assets/(army|bullet|cloud|effect|enemy|item|level|player)/")

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/all/assets ${STAGE}/all/resources)
file(COPY ${ASSETS}/ DESTINATION ${STAGE}/all/assets PATTERN ".artgen-stamp" EXCLUDE)
file(COPY ${RESOURCES}/ DESTINATION ${STAGE}/all/resources)
# The sheets as palettes, before the lists take their sizes.
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/quantise-sheets.mjs ${STAGE}/all/assets
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files RELATIVE ${STAGE}/all ${STAGE}/all/assets/* ${STAGE}/all/resources/*)
list(SORT files)

function(place pack list_name)
  set(list "")
  foreach(f ${ARGN})
    file(SIZE ${STAGE}/all/${f} size)
    string(APPEND list "${size} ${f}\n")
    get_filename_component(dir ${f} DIRECTORY)
    file(COPY ${STAGE}/all/${f} DESTINATION ${STAGE}/${pack}/${dir})
  endforeach()
  file(WRITE ${STAGE}/${pack}/${list_name} "${list}")
endfunction()

# The first pack whose pattern matches takes the file; the rest is the core.
set(rest ${files})
foreach(pack ${PACKS})
  set(taken "")
  foreach(f ${rest})
    if(f MATCHES "${${pack}_MATCH}")
      list(APPEND taken ${f})
    endif()
  endforeach()
  if(taken)
    list(REMOVE_ITEM rest ${taken})
  endif()
  place(${pack} pack-${pack}.list ${taken})
endforeach()
place(core pack.list ${rest})
