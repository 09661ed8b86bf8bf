# Included by the top-level CMakeLists for Windows, before the directories it
# lists: what the Windows edition builds with. The Qt front-end and the GVfs,
# libsmbclient and libsecret parts are Linux's; platform/ brings the Win32
# services under the same target names.

# The Win32 window's icon, string table and manifest, and both programs'
# version resources and manifests, whose numbers and maker come from the
# project.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/resources/version_info.h.in ${PROJECT_BINARY_DIR}/resources/version_info.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/lumora.exe.manifest.in ${PROJECT_BINARY_DIR}/resources/lumora.exe.manifest
               @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/tools/cli/lumora-cli.exe.manifest.in
               ${PROJECT_BINARY_DIR}/resources/lumora-cli.exe.manifest @ONLY)
set(LUMORA_RC_INCLUDES ${PROJECT_BINARY_DIR}/resources ${PROJECT_SOURCE_DIR}/resources)

# The programs' icon in every size Explorer, the taskbar and Add/Remove
# Programs ask for: the classic 32 x 32 image (which the window shows, as
# it always has) and the others drawn from the SVG the Linux icons come from.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(LUMORA_ICO ${PROJECT_BINARY_DIR}/resources/lumora_icon.ico)
set(ico_sources ${PROJECT_SOURCE_DIR}/resources/lumora_icon.png)
foreach(size 16 20 24 40 48 64 256)
  set(png ${PROJECT_BINARY_DIR}/resources/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${PROJECT_SOURCE_DIR}/resources/lumora.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/lumora.svg VERBATIM)
  list(APPEND ico_sources ${png})
endforeach()
add_custom_command(OUTPUT ${LUMORA_ICO}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/ui/win32/png_to_ico.py ${LUMORA_ICO} ${ico_sources}
  DEPENDS ${ico_sources} ${PROJECT_SOURCE_DIR}/ui/win32/png_to_ico.py VERBATIM)
add_custom_target(lumora_windows_icon DEPENDS ${LUMORA_ICO})

# Talks to Windows in UTF-16; one static program, no runtime DLLs to ship.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static)
