# The demo's sounds, encoded at build time by ktsoundgen into <build>/sounds;
# properties/sounds.xml declares them. Appends the files made to demo_outputs.
function(demo_sound output)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${output}
    COMMAND $<TARGET_FILE:ktsoundgen> --out ${CMAKE_BINARY_DIR}/${output} ${ARGN}
    DEPENDS ktsoundgen
    COMMENT "demo sound: ${output}")
  set(demo_outputs ${demo_outputs} ${CMAKE_BINARY_DIR}/${output} PARENT_SCOPE)
endfunction()

# A slow arpeggio that loops while the demo window is open.
demo_sound(sounds/music/demo_theme.ogg --seconds 8 --amplitude 0.25 --decay 400
  --notes "262 330 392 523 392 330 294 349 440 587 440 349 262 330 392 523")
# The main menu's music: a calm phrase that loops while the menu is up.
demo_sound(sounds/music/main_menu.ogg --seconds 8 --amplitude 0.2 --decay 600
  --notes "220 277 330 440 330 277 247 311 370 494 370 311")
# A short noise burst for buttons.
demo_sound(sounds/gui/click.ogg --seconds 0.06 --kind noise --amplitude 0.4 --decay 12 --channels 1)
# A rising chirp when a hidden object is taken.
demo_sound(sounds/minigames/hog_take.ogg --seconds 0.25 --amplitude 0.3 --decay 60 --channels 1
  --notes "660 880 1320")
# A rising two-note chime when a found item flies into the inventory.
demo_sound(sounds/gui/take_item.ogg --seconds 0.5 --amplitude 0.3 --decay 200 --notes "523 784" --channels 1)
# A bright three-note sparkle when a hint marks its target.
demo_sound(sounds/gui/hint.ogg --seconds 0.4 --amplitude 0.3 --decay 150 --notes "784 988 1175" --channels 1)
# The notepad: a soft rustle when it opens and closes, a short one per page.
demo_sound(sounds/gui/notepad_open.ogg --seconds 0.3 --kind noise --amplitude 0.2 --decay 120 --channels 1)
demo_sound(sounds/gui/notepad_close.ogg --seconds 0.25 --kind noise --amplitude 0.2 --decay 80 --channels 1)
demo_sound(sounds/gui/notepad_paging.ogg --seconds 0.15 --kind noise --amplitude 0.2 --decay 50 --channels 1)
# A low knock for the menu button.
demo_sound(sounds/gui/button_pressed.ogg --seconds 0.12 --kind noise --amplitude 0.3 --decay 30 --channels 1)
# The coach ride's cutscene: a rolling phrase under its two videos.
demo_sound(sounds/cutscenes/coach_ride.ogg --seconds 3 --amplitude 0.25 --decay 300 --notes "196 247 294 247 196 247 294 392")
# Ambient sounds: a soft wind that loops in the locations, and a bird call heard now and
# then (the level's list and the random list).
demo_sound(sounds/ambient/wind.ogg --seconds 2 --kind noise --amplitude 0.08 --decay 4000 --channels 1)
demo_sound(sounds/ambient/bird.ogg --seconds 0.4 --amplitude 0.2 --decay 120 --notes "1760 2093 1760" --channels 1)
demo_sound(sounds/ambient/chime.ogg --seconds 1 --amplitude 0.15 --decay 500 --notes "1047 1319" --channels 1)
