# The wrapper's demo data, beside the `wrapper` program in ${wrapper_folder}: the
# configuration, the stand-in movie "data", and the bonus files its pages export
# (pictures drawn by ktimagegen, a placeholder track written here).
set(wrapper_demo_source ${CMAKE_SOURCE_DIR}/demo/wrapper)
set(wrapper_demo_outputs)
foreach(file CONFIG/application.ini data)
  add_custom_command(
    OUTPUT ${wrapper_folder}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${wrapper_demo_source}/${file} ${wrapper_folder}/${file}
    DEPENDS ${wrapper_demo_source}/${file}
    COMMENT "wrapper demo data: ${file}")
  list(APPEND wrapper_demo_outputs ${wrapper_folder}/${file})
endforeach()

file(GLOB wrapper_recipes CONFIGURE_DEPENDS ${wrapper_demo_source}/recipes/*.txt)
foreach(recipe ${wrapper_recipes})
  file(STRINGS ${recipe} output_line REGEX "^output ")
  string(REGEX REPLACE "^output " "" output ${output_line})
  add_custom_command(
    OUTPUT ${wrapper_folder}/${output}
    COMMAND $<TARGET_FILE:ktimagegen> --out-dir ${wrapper_folder} ${recipe}
    DEPENDS ktimagegen ${recipe}
    COMMENT "wrapper demo picture: ${output}")
  list(APPEND wrapper_demo_outputs ${wrapper_folder}/${output})
endforeach()

# A track needs no sound to be exported: a few bytes stand for it.
file(WRITE ${wrapper_folder}/MUSIC/track1.mp3 "demo track 1 (no sound)\n")

add_custom_target(wrapper_demo_data ALL DEPENDS ${wrapper_demo_outputs})
