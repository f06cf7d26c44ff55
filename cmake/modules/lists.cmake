# Scroll lists: developer scenes of a long player list, a wide statistics
# table and the language list.
brolm_scenes(RegisterListScenes)
