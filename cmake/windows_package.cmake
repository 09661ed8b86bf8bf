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
       "!include FileFunc.nsh"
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
set(CPACK_NSIS_URL_INFO_ABOUT ${LUMORA_HOMEPAGE})
# An options page, "do not add" chosen, can put bin\ (the companion's folder)
# on PATH; the uninstaller takes it off again. Its texts are ours
# (NSIS.InstallOptions.ini.in beside this file).
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_CREATE_DESKTOP_LINKS lumora)

# Discovery answers come in as datagrams on the device port: an inbound rule
# for each program, from the local subnets only, that the uninstaller
# removes by its name. Unattended installs may ask for PATH with /PATH=ALL or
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
       "${lumora_netsh} add rule ${lumora_rule} dir=in action=allow program=${lumora_q}$INSTDIR\\\\bin\\\\${program}.exe${lumora_q} protocol=UDP localport=13579 remoteip=localsubnet profile=any enable=yes'"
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
# The uninstaller reads these to take bin\ off PATH again.
foreach(entry DoNotAddToPath:DO_NOT_ADD_TO_PATH AddToPathAllUsers:ADD_TO_PATH_ALL_USERS
              AddToPathCurrentUser:ADD_TO_PATH_CURRENT_USER)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 value_name)
  list(GET entry 1 variable)
  list(APPEND lumora_install_commands "Push ${value_name}" "Push $${variable}" "Call ConditionalAddToRegistry")
endforeach()
list(JOIN lumora_install_commands "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS)
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "${lumora_netsh} delete rule ${lumora_rule}'\nPop $0")

include(CPack)
