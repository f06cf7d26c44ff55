# The turn: developer scene of a level whose Build plays out the whole turn.
brolm_scenes(RegisterTurnScenes)
