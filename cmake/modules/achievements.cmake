# Cups and the face mosaic: the developer scenes "mosaic" (the level selection
# over a mosaic grown by ten levels) and "cup-won" (a level that ends with a
# won cup and its choice window).
brolm_scenes(RegisterAchievementScenes)
