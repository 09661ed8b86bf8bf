# cpack's step between staging and packaging: signs every program staged
# for the package (windows_cpack_options.cmake.in sets it when signing).
include(${lumora_sign_script})
file(GLOB_RECURSE lumora_programs ${CPACK_TEMPORARY_DIRECTORY}/*.exe)
foreach(program ${lumora_programs})
  lumora_sign_windows_program(${program})
endforeach()
