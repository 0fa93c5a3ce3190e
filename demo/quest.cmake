# The quest and script dumps, built at build time by ktquest from the copied
# properties/quest.xml, so they never go stale against it. Authoring traps fail the
# build (--strict), image names that properties/resources.xml does not declare among
# them, and note clips, sounds and texts that clips.xml, sounds.xml and strings.xml
# lack. Appends the files made to demo_outputs.
set(quest_dumps ${CMAKE_BINARY_DIR}/properties/quest.bindump ${CMAKE_BINARY_DIR}/properties/quest_script.bindump)
add_custom_command(
  OUTPUT ${quest_dumps}
  COMMAND $<TARGET_FILE:ktquest> build --strict ${CMAKE_BINARY_DIR}
  DEPENDS ktquest ${CMAKE_BINARY_DIR}/properties/quest.xml ${CMAKE_BINARY_DIR}/properties/resources.xml
          ${CMAKE_BINARY_DIR}/properties/clips.xml ${CMAKE_BINARY_DIR}/properties/sounds.xml
          ${CMAKE_BINARY_DIR}/properties/strings.xml
  COMMENT "demo quest dumps")
list(APPEND demo_outputs ${quest_dumps})
