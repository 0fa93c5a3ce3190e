# The demo's clip and particle declarations, built by ktanimdecl at build time from the
# copies of properties/clips.xml and properties/particle.xml in the build folder.
# Appends the dumps to demo_outputs.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/properties/clips.bindump
  COMMAND $<TARGET_FILE:ktanimdecl> clips ${CMAKE_BINARY_DIR}
  DEPENDS ktanimdecl ${CMAKE_BINARY_DIR}/properties/clips.xml
  COMMENT "demo clips: properties/clips.bindump")
list(APPEND demo_outputs ${CMAKE_BINARY_DIR}/properties/clips.bindump)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/properties/particles.bindump
  COMMAND $<TARGET_FILE:ktanimdecl> particles ${CMAKE_BINARY_DIR}
  DEPENDS ktanimdecl ${CMAKE_BINARY_DIR}/properties/particle.xml
  COMMENT "demo particles: properties/particles.bindump")
list(APPEND demo_outputs ${CMAKE_BINARY_DIR}/properties/particles.bindump)
