# Read by cpack for each package it makes: the source package keeps a top folder
# Ulvaron-3.0.0-Source/; the plugin package has Ulvaron/ at its top.
if(CPACK_GENERATOR STREQUAL "TXZ")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
