# Presentation: developer scenes of the animations and the effects.
brolm_scenes(RegisterRenderScenes)
