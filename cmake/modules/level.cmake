# The level: developer scene of a whole level built on a state of its own.
brolm_scenes(RegisterLevelScenes)
