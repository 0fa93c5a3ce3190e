# The first workshop of level 1 (a door of the hall) and its puzzles' close-ups: their
# pictures, declared in properties/resources.xml's "quest" group.
demo_picture(workshop_a_bg.txt textures/quest/workshop_a_bg.png)
demo_picture(workshop_a_done.txt textures/quest/workshop_a_done.png)
demo_picture(workshop_a_closeup_bg.txt textures/quest/workshop_a_closeup_bg.png)
demo_picture(workshop_a_shadow.txt textures/quest/workshop_a_shadow.png)
demo_picture(workshop_a_part.txt textures/quest/workshop_a_part.png)
demo_picture(workshop_a_part_glow.txt textures/quest/workshop_a_part_glow.png)
demo_picture(workshop_a_terminal.txt textures/quest/workshop_a_terminal.png)
demo_picture(workshop_a_plug_green.txt textures/quest/workshop_a_plug_green.png)
demo_picture(workshop_a_plug_lilac.txt textures/quest/workshop_a_plug_lilac.png)
foreach(n 1 2 3 4)
  demo_picture(workshop_a_dial_${n}.txt textures/quest/workshop_a_dial_${n}.png)
endforeach()
