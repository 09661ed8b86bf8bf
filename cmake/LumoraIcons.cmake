# The program's icon, drawn once as SVG; the PNG sizes are made from it at
# build time, built into the program for its window and installed into the
# hicolor theme.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(LUMORA_ICON_SIZES 16 24 32 48 64 128 256)

function(lumora_add_icons target)
  set(svg ${PROJECT_SOURCE_DIR}/resources/lumora.svg)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(embedded)
  set(made)
  foreach(size IN LISTS LUMORA_ICON_SIZES)
    set(png ${folder}/${size}/${LUMORA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
      DEPENDS ${svg} VERBATIM)
    list(APPEND made ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    # The window keeps the classic 32 x 32 image for that size.
    if(NOT size EQUAL 32)
      list(APPEND embedded ${png})
    endif()
  endforeach()
  add_custom_target(${target}_icon_sizes ALL DEPENDS ${made})
  qt_add_resources(${target} lumora_icon_sizes PREFIX /icons BASE ${folder} FILES ${embedded})
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${LUMORA_APP_ID}.svg)
endfunction()
