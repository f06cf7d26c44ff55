# Guided overlays: developer scenes of the good person test.
brolm_scenes(RegisterGoodPersonTestScenes)
