# Included by the top-level CMakeLists for Windows. The Qt front-end and the
# GVfs, libsmbclient and libsecret parts are Linux's; platform/ brings the
# Win32 services under the same target names.

# The Win32 window's icon, string table and manifest, and both programs'
# version resources, whose numbers and maker come from the project.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/resources/version_info.h.in ${PROJECT_BINARY_DIR}/resources/version_info.h @ONLY)
set(LUMORA_RC_INCLUDES ${PROJECT_SOURCE_DIR}/resources ${PROJECT_BINARY_DIR}/resources)

# Talks to Windows in UTF-16; one static program, no runtime DLLs to ship.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static)

add_subdirectory(platform)
add_subdirectory(protocol)
add_subdirectory(app)
add_subdirectory(devices)
add_subdirectory(lan)
add_subdirectory(drives)
add_subdirectory(webui)
add_subdirectory(ui)
add_subdirectory(tools/cli)
add_subdirectory(ui/win32)
include(cmake/windows_package.cmake)

if(LUMORA_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
