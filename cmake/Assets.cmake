# Lays out the complete asset tree beside the program: everything committed under
# assets/ plus the two font files, which come from Debian's free font packages
# (no font file is committed).
set(DELVER_FONT_DISPLAY "" CACHE FILEPATH "Font file used as fonts/HoboStd.ttf")
set(DELVER_FONT_ROUNDED "" CACHE FILEPATH "Font file used as fonts/BradBunR.ttf")

function(delver_pick_font out)
  foreach(candidate ${ARGN})
    if(EXISTS ${candidate})
      set(${out} ${candidate} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The display face (counters, level numbers, store and popup texts) is Comic Neue Bold:
# bold, friendly and clear at small sizes. The rounded face (the exit question and its
# buttons) is Comfortaa Bold. DejaVu Sans Bold is only a last resort.
if(NOT DELVER_FONT_DISPLAY)
  delver_pick_font(DELVER_FONT_DISPLAY
    /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
    /usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
endif()
if(NOT DELVER_FONT_ROUNDED)
  delver_pick_font(DELVER_FONT_ROUNDED
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
endif()
if(NOT DELVER_FONT_DISPLAY OR NOT DELVER_FONT_ROUNDED)
  message(WARNING "No font found for the game's labels; run scripts/setup.sh")
endif()

set(DELVER_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
add_custom_target(delver_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${DELVER_ASSET_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DELVER_ASSET_OUT}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DELVER_FONT_DISPLAY} ${DELVER_ASSET_OUT}/fonts/HoboStd.ttf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DELVER_FONT_ROUNDED} ${DELVER_ASSET_OUT}/fonts/BradBunR.ttf
  COMMENT "Laying out the asset tree in ${DELVER_ASSET_OUT}"
  VERBATIM)
add_dependencies(delver delver_assets)
