# The demo's pictures, drawn at build time by ktimagegen from the recipes in recipes/
# into the build folder; properties/resources.xml declares them. Appends the files made
# to demo_outputs.
function(demo_picture recipe output)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/recipes/${recipe})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${output}
    COMMAND $<TARGET_FILE:ktimagegen> --out-dir ${CMAKE_BINARY_DIR} ${source}
    DEPENDS ktimagegen ${source}
    COMMENT "demo picture: ${output}")
  set(demo_outputs ${demo_outputs} ${CMAKE_BINARY_DIR}/${output} PARENT_SCOPE)
endfunction()

demo_picture(gui_window.txt textures/gui/window.png)
demo_picture(gui_button.txt textures/gui/button.png)
demo_picture(gui_tooltip.txt textures/gui/tooltip.png)
demo_picture(gui_cursor_pointer.txt textures/gui/cursor_pointer.png)
demo_picture(gui_cursor_hand.txt textures/gui/cursor_hand.png)
demo_picture(gui_cursor_text.txt textures/gui/cursor_text.png)
demo_picture(gui_cursor_hourglass.txt textures/gui/cursor_hourglass.png)
demo_picture(clip_star.txt textures/clips/star.png)
demo_picture(clip_lantern.txt textures/clips/lantern.png)
demo_picture(clip_spark.txt textures/clips/spark.png)
demo_picture(gui_slider_track.txt textures/gui/slider_track.png)
demo_picture(gui_slider_thumb.txt textures/gui/slider_thumb.png)
demo_picture(gui_check_box.txt textures/gui/check_box.png)
demo_picture(gui_check_mark.txt textures/gui/check_mark.png)
demo_picture(gui_check_box_grey.txt textures/gui/check_box_grey.png)
demo_picture(gui_check_mark_grey.txt textures/gui/check_mark_grey.png)
demo_picture(gui_edit_back.txt textures/gui/edit_back.png)
demo_picture(gui_edit_caret.txt textures/gui/edit_caret.png)
demo_picture(gui_scroll_track.txt textures/gui/scroll_track.png)
demo_picture(gui_scroll_thumb.txt textures/gui/scroll_thumb.png)
demo_picture(gui_scroll_up.txt textures/gui/scroll_up.png)
demo_picture(gui_scroll_down.txt textures/gui/scroll_down.png)
demo_picture(gui_combo_button.txt textures/gui/combo_button.png)
