# The Windows packages, cpack in the build folder: a setup program (NSIS) with
# a Start-menu entry and an uninstaller, and a zip of the two static programs.
# Both programs are static, so nothing but them is installed, besides the
# setup program's PATH helper (setup\, in the setup program only) and a note
# on the firewall (in the zip only): each is a component of its own, and
# windows_cpack_options.cmake.in picks them for each package and signs the
# programs when given a certificate.

# lumora-cli's rule sits with its target, in the same bin/.
install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/win32-path ${PROJECT_BINARY_DIR}/tools/win32-path)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_zip_firewall.txt.in ${PROJECT_BINARY_DIR}/Firewall.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/Firewall.txt DESTINATION . COMPONENT zip EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME ${LUMORA_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${LUMORA_VENDOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find and set up the storage devices on the local network")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${LUMORA_APP_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${LUMORA_APP_NAME})
# The mingw compiler is no cl, so CPack would take the build for 32-bit.
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_STRIP_FILES TRUE)
# One installation, no components page: the components only sort the files
# into the packages.
set(CPACK_MONOLITHIC_INSTALL ON)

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
       "!include FileFunc.nsh"
       "VIProductVersion ${PROJECT_VERSION}"
       "VIFileVersion ${PROJECT_VERSION}"
       "VIAddVersionKey /LANG=1033 ProductName '${LUMORA_APP_NAME}'"
       "VIAddVersionKey /LANG=1033 ProductVersion ${PROJECT_VERSION}"
       "VIAddVersionKey /LANG=1033 FileVersion ${PROJECT_VERSION}"
       "VIAddVersionKey /LANG=1033 FileDescription '${LUMORA_APP_NAME} Setup'"
       "VIAddVersionKey /LANG=1033 OriginalFilename '${CPACK_PACKAGE_FILE_NAME}.exe'"
       "VIAddVersionKey /LANG=1033 CompanyName '${LUMORA_VENDOR}'"
       "VIAddVersionKey /LANG=1033 LegalCopyright '${LUMORA_COPYRIGHT}'")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${LUMORA_ICO})
set(CPACK_NSIS_MUI_UNIICON ${LUMORA_ICO})
# Add or Remove Programs shows the program's own icon.
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\lumora.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_URL_INFO_ABOUT ${LUMORA_HOMEPAGE})
# An options page, "do not add" chosen, can put bin\ (the companion's folder)
# on PATH; the uninstaller takes it off again. Its texts are ours
# (NSIS.InstallOptions.ini.in beside this file). The page is CPack's, the
# PATH change our helper's: CPack's own gives up on a PATH longer than
# makensis's strings, with a box even in a silent install, so CPack's
# template is used without its two calls of it.
set(CPACK_NSIS_MODIFY_PATH ON)
set(lumora_template_dir ${PROJECT_BINARY_DIR}/cpack-templates)
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in lumora_template)
foreach(call [[
Section "-Add to path"
  Push $INSTDIR\bin
  StrCmp "@CPACK_NSIS_MODIFY_PATH@" "ON" 0 doNotAddToPath
  StrCmp $DO_NOT_ADD_TO_PATH "1" doNotAddToPath 0
    Call AddToPath
  doNotAddToPath:
SectionEnd
]] [[
  Push $INSTDIR\bin
  StrCmp $DO_NOT_ADD_TO_PATH_ "1" doNotRemoveFromPath 0
    Call un.RemoveFromPath
  doNotRemoveFromPath:
]])
  string(FIND "${lumora_template}" "${call}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "CPack's NSIS template no longer has this PATH step; see cmake/windows_package.cmake:\n${call}")
  endif()
  string(REPLACE "${call}" "" lumora_template "${lumora_template}")
endforeach()
file(WRITE ${lumora_template_dir}/NSIS.template.in "${lumora_template}")
set(CPACK_MODULE_PATH ${lumora_template_dir} ${CMAKE_MODULE_PATH})
set(CPACK_CREATE_DESKTOP_LINKS lumora)

# Discovery answers come in as datagrams on the device port: an inbound rule
# for each program, that program's UDP on that port only, from any address:
# the firewall matches a reply's source, and the devices this program exists
# to fix are those outside the computer's subnets (a factory address, a
# link-local one, one that Apply has just moved). The uninstaller removes the
# rules by their name. Unattended installs may ask for PATH with /PATH=ALL or
# /PATH=USER. Size and folder complete the Add or Remove Programs entry.
# These lines reach the NSIS script through CPack's configuration, which
# reads them once more: a quote is written \\\", a backslash \\\\ and a
# dollar that opens a brace \\\$.
set(lumora_q "\\\"")
set(lumora_netsh "nsExec::ExecToLog '${lumora_q}$SYSDIR\\\\netsh.exe${lumora_q} advfirewall firewall")
set(lumora_rule "name=${lumora_q}${LUMORA_APP_NAME}${lumora_q}")
set(lumora_uninstall_key
    "${lumora_q}Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}${lumora_q}")
set(lumora_install_commands "${lumora_netsh} delete rule ${lumora_rule}'" "Pop $0")
foreach(program lumora lumora-cli)
  list(APPEND lumora_install_commands
       "${lumora_netsh} add rule ${lumora_rule} dir=in action=allow program=${lumora_q}$INSTDIR\\\\bin\\\\${program}.exe${lumora_q} protocol=UDP localport=13579 remoteip=any profile=any enable=yes'"
       "Pop $0")
endforeach()
list(APPEND lumora_install_commands
     "WriteRegStr SHCTX ${lumora_uninstall_key} InstallLocation ${lumora_q}$INSTDIR${lumora_q}"
     "\\\${GetSize} ${lumora_q}$INSTDIR${lumora_q} /S=0K $0 $1 $2"
     "WriteRegDWORD SHCTX ${lumora_uninstall_key} EstimatedSize $0"
     "\\\${GetParameters} $1"
     "ClearErrors"
     "\\\${GetOptions} $1 /PATH= $2"
     "StrCmp $2 ALL 0 +3"
     "StrCpy $ADD_TO_PATH_ALL_USERS 1"
     "StrCpy $DO_NOT_ADD_TO_PATH 0"
     "StrCmp $2 USER 0 +3"
     "StrCpy $ADD_TO_PATH_CURRENT_USER 1"
     "StrCpy $DO_NOT_ADD_TO_PATH 0")
# The helper adds bin\ to the chosen PATH; the uninstaller reads what it did
# (PathEntry: all or user, PathValueCreated: the value was made for it) and
# takes off exactly that.
set(lumora_path_exe "${lumora_q}$INSTDIR\\\\setup\\\\lumora-path.exe${lumora_q}")
set(lumora_bin "${lumora_q}$INSTDIR\\\\bin${lumora_q}")
list(APPEND lumora_install_commands
     "StrCpy $3 ''"
     "StrCmp $ADD_TO_PATH_CURRENT_USER 1 0 +2"
     "StrCpy $3 user"
     "StrCmp $ADD_TO_PATH_ALL_USERS 1 0 +2"
     "StrCpy $3 all"
     "StrCmp $3 '' lumora_path_done"
     "nsExec::ExecToLog '${lumora_path_exe} add $3 ${lumora_bin}'"
     "Pop $0"
     "StrCmp $0 0 lumora_path_added"
     "StrCmp $0 2 0 lumora_path_done"
     "WriteRegDWORD SHCTX ${lumora_uninstall_key} PathValueCreated 1"
     "lumora_path_added:"
     "WriteRegStr SHCTX ${lumora_uninstall_key} PathEntry $3"
     "lumora_path_done:"
     # Add or Remove Programs reads these as numbers, and a silent uninstall
     # from QuietUninstallString.
     "WriteRegDWORD SHCTX ${lumora_uninstall_key} NoModify 1"
     "WriteRegDWORD SHCTX ${lumora_uninstall_key} NoRepair 1"
     "WriteRegStr SHCTX ${lumora_uninstall_key} QuietUninstallString '${lumora_q}$INSTDIR\\\\Uninstall.exe${lumora_q} /S'")
list(JOIN lumora_install_commands "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS)
# CPack's uninstaller leaves its maker's key, now empty, behind; it goes
# unless another program of the same maker keeps something there.
set(lumora_vendor_key "${lumora_q}Software\\\\${CPACK_PACKAGE_VENDOR}${lumora_q}")
set(lumora_uninstall_commands
    "${lumora_netsh} delete rule ${lumora_rule}'"
    "Pop $0"
    "ReadRegStr $1 SHCTX ${lumora_uninstall_key} PathEntry"
    "StrCmp $1 '' lumora_path_kept"
    "StrCpy $3 ''"
    "ReadRegDWORD $2 SHCTX ${lumora_uninstall_key} PathValueCreated"
    "StrCmp $2 1 0 +2"
    "StrCpy $3 ' --created'"
    "nsExec::ExecToLog '${lumora_path_exe} remove $1 ${lumora_bin}$3'"
    "Pop $0"
    "lumora_path_kept:"
    "DeleteRegKey SHCTX ${lumora_q}Software\\\\${CPACK_PACKAGE_VENDOR}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}${lumora_q}"
    "DeleteRegKey /ifempty SHCTX ${lumora_vendor_key}")
list(JOIN lumora_uninstall_commands "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS)

# Which components each package holds, and the signing step; read by cpack.
set(LUMORA_SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file to sign the Windows programs and packages with")
set(LUMORA_SIGN_PASSWORD_FILE "" CACHE FILEPATH "File holding the PKCS#12 file's password")
set(LUMORA_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server for the signatures")
configure_file(${CMAKE_CURRENT_LIST_DIR}/LumoraSignWindows.cmake.in ${PROJECT_BINARY_DIR}/LumoraSignWindows.cmake @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_cpack_options.cmake.in ${PROJECT_BINARY_DIR}/LumoraCPackOptions.cmake
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/LumoraCPackOptions.cmake)

include(CPack)
