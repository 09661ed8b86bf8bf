# The Windows packages, cpack in the build folder: a setup program (NSIS) with
# a Start-menu entry and an uninstaller, and a zip of the two static programs.
# Both programs are static, so nothing but them is installed.

# lumora-cli's rule sits with its target, in the same bin/.
install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_NAME ${LUMORA_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${LUMORA_VENDOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find and set up the storage devices on the local network")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${LUMORA_APP_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${LUMORA_APP_NAME})
# The mingw compiler is no cl, so CPack would take the build for 32-bit.
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_STRIP_FILES TRUE)

# The Start-menu entry starts the window; the entry is named as the window.
set(CPACK_PACKAGE_EXECUTABLES lumora ${LUMORA_APP_NAME})
set(CPACK_NSIS_PACKAGE_NAME ${LUMORA_APP_NAME})
set(CPACK_NSIS_DISPLAY_NAME ${LUMORA_APP_NAME})
# The setup program is 64-bit like the programs: a 32-bit one writes its
# uninstall entry into the registry's 32-bit view, and would need a 32-bit
# wine to be checked.
# The setup program's own version resource, as the programs have theirs
# (NSIS takes single quotes, which CPack's configuration leaves alone).
string(JOIN "\n" CPACK_NSIS_DEFINES
       "Target amd64-unicode"
       "VIProductVersion ${PROJECT_VERSION}"
       "VIFileVersion ${PROJECT_VERSION}"
       "VIAddVersionKey /LANG=1033 ProductName '${LUMORA_APP_NAME}'"
       "VIAddVersionKey /LANG=1033 ProductVersion ${PROJECT_VERSION}"
       "VIAddVersionKey /LANG=1033 FileVersion ${PROJECT_VERSION}"
       "VIAddVersionKey /LANG=1033 FileDescription '${LUMORA_APP_NAME} Setup'"
       "VIAddVersionKey /LANG=1033 CompanyName '${LUMORA_VENDOR}'"
       "VIAddVersionKey /LANG=1033 LegalCopyright '${LUMORA_COPYRIGHT}'")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${LUMORA_ICO})
set(CPACK_NSIS_MUI_UNIICON ${LUMORA_ICO})
# Add or Remove Programs shows the program's own icon.
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\lumora.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

include(CPack)
