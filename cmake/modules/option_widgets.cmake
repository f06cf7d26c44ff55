# The options window's controls: developer scenes of the volume sliders, the
# check boxes and the name field.
brolm_scenes(RegisterOptionWidgetScenes)
