# Gameplay state and end-of-level screen: the developer scene "gameplay"
# starts a level of 4 persons, 5 pieces each and 2 envy relations.
brolm_scenes(RegisterGameplayScenes)
