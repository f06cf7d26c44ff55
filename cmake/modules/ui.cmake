# Widgets and windows: developer scenes of the mouse pointer, buttons and windows.
brolm_scenes(RegisterUiScenes)
