# The third workshop of level 1 (a door of the hall) and its puzzles' close-ups: their
# pictures, declared in properties/resources.xml.
demo_picture(range_animal.txt textures/clips/range_animal.png)
demo_picture(range_scope.txt textures/clips/range_scope.png)
demo_picture(range_arrow.txt textures/quest/range_arrow.png)
