# cmake -DSTAGE=DIR -DASSETS=DIR -DRESOURCES=DIR -DNODE=node -P stage-pack.cmake
# Lays out the page's data as packs, one folder each under STAGE, so the page fetches only what
# the screen in front needs: "core" (documents, the loading screen's pictures, fonts, effects),
# "sheets" (what the menus show of the shared sprite sheets: the planes, and every sheet's frame
# list), one UI sheet per language, "battle" (the pictures only a battle shows: maps, effects,
# bullets, enemies, army, clouds, items), and the music, which the game can start without. Each
# pack carries its list, one line per file with its size and path, which the game checks before
# it uses the files: pack.list for the core, pack-NAME.list for the others.
# The battle's pictures come behind the menu; until then "sheets" holds a transparent stand-in of
# each under stand-ins/ (stand-ins.mjs), which the page shows in its place.
set(PACKS music ui-zh ui-en battle sheets)
set(music_MATCH "^assets/sounds/(MainUI|Level01|Boss01|Warning)\\.ogg$")
set(ui-zh_MATCH "^assets/UI/UI\\.(png|plist)$")
set(ui-en_MATCH "^assets/UI/UI_eng\\.(png|plist)$")
set(battle_MATCH "^assets/(army|bullet|cloud|effect|enemy|item|level)/.*\\.png$")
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

# FILES from the folder ROOT into the pack, added to its list.
function(place pack list_name root)
  set(list "")
  foreach(f ${ARGN})
    file(SIZE ${root}/${f} size)
    string(APPEND list "${size} ${f}\n")
    get_filename_component(dir ${f} DIRECTORY)
    file(COPY ${root}/${f} DESTINATION ${STAGE}/${pack}/${dir})
  endforeach()
  file(APPEND ${STAGE}/${pack}/${list_name} "${list}")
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
  if(pack STREQUAL "battle")
    set(stand_ins ${STAGE}/made/stand-ins)
    execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/stand-ins.mjs ${STAGE}/all ${stand_ins} ${taken}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
  place(${pack} pack-${pack}.list ${STAGE}/all ${taken})
  if(pack STREQUAL "sheets")
    file(GLOB_RECURSE made RELATIVE ${STAGE}/made ${STAGE}/made/*)
    list(SORT made)
    place(${pack} pack-${pack}.list ${STAGE}/made ${made})
  endif()
endforeach()
file(REMOVE_RECURSE ${STAGE}/made)
place(core pack.list ${STAGE}/all ${rest})
