# Front end: the main menu and the level selection, started by the developer
# scene "menu".
brolm_scenes(RegisterMenuScenes)
