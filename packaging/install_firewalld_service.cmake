# Run by `cmake --install` and cpack: firewalld reads services from
# /usr/lib/firewalld/services (the system's packages') and
# /etc/firewalld/services (the administrator's) only, never under another
# prefix. The package's service goes with the system's; an install under
# /usr/local or elsewhere is the administrator's own, and its service goes to
# /etc, as the ufw profile does. `lumora_firewalld_service` is the file.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(lumora_firewalld_services ${CMAKE_INSTALL_PREFIX}/lib/firewalld/services)
else()
  set(lumora_firewalld_services /etc/firewalld/services)
endif()
file(INSTALL DESTINATION ${lumora_firewalld_services} TYPE FILE FILES ${lumora_firewalld_service})
