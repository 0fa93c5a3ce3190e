# The demo's videos, made at build time by recipes/videos.sh with ffmpeg's VP8 and Theora
# encoders into the build folder. Appends the files made to demo_outputs.
find_program(FFMPEG_PROGRAM ffmpeg)
if(FFMPEG_PROGRAM)
  set(demo_videos
    ${CMAKE_BINARY_DIR}/video/credits/credits.webm
    ${CMAKE_BINARY_DIR}/video/credits/credits_mask.webm
    ${CMAKE_BINARY_DIR}/video/intro.ogv
    ${CMAKE_BINARY_DIR}/video/quest/pane.webm
    ${CMAKE_BINARY_DIR}/video/quest/talk.webm
    ${CMAKE_BINARY_DIR}/video/quest/circus_cover.webm
    ${CMAKE_BINARY_DIR}/video/quest/circus_shuffle_l.webm
    ${CMAKE_BINARY_DIR}/video/quest/circus_shuffle_r.webm
    ${CMAKE_BINARY_DIR}/video/quest/circus_open.webm
    ${CMAKE_BINARY_DIR}/video/cutscenes/coach_ride_1.webm
    ${CMAKE_BINARY_DIR}/video/cutscenes/coach_ride_2.webm
    ${CMAKE_BINARY_DIR}/video/cutscenes/the_end.webm)
  add_custom_command(
    OUTPUT ${demo_videos}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/recipes/videos.sh ${CMAKE_BINARY_DIR}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/recipes/videos.sh
    COMMENT "demo videos")
  list(APPEND demo_outputs ${demo_videos})
else()
  message(WARNING "ffmpeg not found: the demo has no videos (scripts/install-deps.sh installs it)")
endif()
