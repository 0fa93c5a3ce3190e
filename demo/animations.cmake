# The demo's clip declarations, built by ktanimdecl at build time from the copy of
# properties/clips.xml in the build folder. Appends the dump to demo_outputs.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/properties/clips.bindump
  COMMAND $<TARGET_FILE:ktanimdecl> clips ${CMAKE_BINARY_DIR}
  DEPENDS ktanimdecl ${CMAKE_BINARY_DIR}/properties/clips.xml
  COMMENT "demo clips: properties/clips.bindump")
list(APPEND demo_outputs ${CMAKE_BINARY_DIR}/properties/clips.bindump)
