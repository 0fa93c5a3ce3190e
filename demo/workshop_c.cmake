# The third workshop of level 1 (a door of the hall) and its puzzles' close-ups: their
# pictures, declared in properties/resources.xml.
demo_picture(range_animal.txt textures/clips/range_animal.png)
demo_picture(range_scope.txt textures/clips/range_scope.png)
demo_picture(range_arrow.txt textures/quest/range_arrow.png)
demo_picture(workshop_c_bg.txt textures/quest/workshop_c_bg.png)
demo_picture(workshop_c_postbox_bg.txt textures/quest/workshop_c_postbox_bg.png)
foreach(d 0 1 2 3 4 5 6 7 8 9)
  demo_picture(postbox_digit_${d}.txt textures/quest/postbox_digit_${d}.png)
endforeach()
foreach(picture tavern_latch tavern_button tavern_glow saber saber_holding saber_light saber_light_block prism_mirror prism_ray prism_bg
    town_catch town_door_open town_door_closed town_mark_open town_mark_closed town_hand_small town_hand_big
    switchboard_panel switchboard_glow switchboard_track_down switchboard_track_across
    skeleton_bg
    organ_bg organ_prince organ_prince_sword organ_bear organ_torch organ_alight_torch organ_board organ_gate
    organ_cannon organ_sword organ_owl organ_witch organ_princess organ_couple organ_point)
  demo_picture(${picture}.txt textures/quest/${picture}.png)
endforeach()
foreach(n RANGE 1 9)
  demo_picture(skeleton_stone_${n}.txt textures/quest/skeleton_stone_${n}.png)
  demo_picture(skeleton_bone_${n}.txt textures/quest/skeleton_bone_${n}.png)
endforeach()
# The tavern box's backdrop shows the latches' links.
demo_picture(workshop_c_tavern_bg.txt textures/quest/workshop_c_tavern_bg.png)
foreach(colour red blue green)
  demo_picture(switchboard_lever_${colour}.txt textures/quest/switchboard_lever_${colour}.png)
  demo_picture(switchboard_lamp_${colour}.txt textures/quest/switchboard_lamp_${colour}.png)
endforeach()
