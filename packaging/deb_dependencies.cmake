# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the Debian package's
# dependencies on libraries, as dpkg-shlibdeps finds them in the binaries.
# The programs' and their modules' libraries are Depends; the SMB check
# module's only Recommends, for only a connection opens that module, and
# without its library the connection names the package to install. CPack's
# own dpkg-shlibdeps run reads every binary alike and would make libsmbclient,
# and all the packages it brings, a Depends.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# lumora_programs, lumora_module_dir and lumora_recommended_modules, written
# by the build with the binaries' places.
include(${CPACK_LUMORA_BINARIES_FILE})
file(GLOB lumora_modules ${lumora_module_dir}/*.so)
list(REMOVE_ITEM lumora_modules ${lumora_recommended_modules})

# dpkg-shlibdeps wants a source package's control file in its working folder.
set(work ${CPACK_LUMORA_SHLIBDEPS_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/debian)
file(TOUCH ${work}/debian/control)
execute_process(
  COMMAND dpkg-shlibdeps -O --ignore-missing-info -dDepends ${lumora_programs} ${lumora_modules}
          -dRecommends ${lumora_recommended_modules}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE substvars
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${work})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed:\n${warnings}")
endif()

# A library in both fields stays only in Depends, as dpkg-shlibdeps leaves it.
foreach(field Depends Recommends)
  string(TOUPPER ${field} upper)
  if(substvars MATCHES "shlibs:${field}=([^\n]*)")
    string(APPEND CPACK_DEBIAN_PACKAGE_${upper} ", ${CMAKE_MATCH_1}")
  endif()
endforeach()
