# The second workshop of level 1 (a door of the hall) and its puzzles' close-ups: their
# pictures, declared in properties/resources.xml's "workshop_b" group. The close-ups share
# the first workshop's backdrop and solved mark.
demo_picture(workshop_b_bg.txt textures/quest/workshop_b_bg.png)
demo_picture(workshop_b_glow.txt textures/quest/workshop_b_glow.png)
foreach(n RANGE 1 12)
  demo_picture(workshop_b_tile_${n}.txt textures/quest/workshop_b_tile_${n}.png)
endforeach()
foreach(name gear gear_1 gear_2 gear_3 gears_board wheel light_blue light_red pipe_straight pipe_elbow pipe_shadow_straight pipe_shadow_elbow fountain_bg hookahs_bg ring
    notes_bg keys_bg)
  demo_picture(workshop_b_${name}.txt textures/quest/workshop_b_${name}.png)
endforeach()
demo_picture(workshop_b_wagon.txt textures/quest/workshop_b_wagon.png)
# The gypsy wagon's twelve cards.
foreach(card queen_of_clubs queen_of_spades king_of_spades king_of_hearts jack_of_hearts jack_of_clubs
    queen_of_diamonds king_of_diamonds jack_of_diamonds ace_of_hearts ace_of_spades ace_of_clubs)
  demo_picture(workshop_b_card_${card}.txt textures/quest/workshop_b_card_${card}.png)
endforeach()
