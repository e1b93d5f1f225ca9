#pragma once
// The hooks among the layers below the game: the shell's frame pacing, error boxes and display
// report reach the graphics layer, the records' debugging notes become debugging error boxes,
// the fonts take part in a device restore, and the templates inherit from the stage palette of
// play. RegisterProgramHooks registers them with the rest.
void RegisterLayerHooks();
// Only the data layer's own: the templates inherit from the stage palette of play. The data
// tools, which link nothing above the data records, register these alone (data_layer_hooks.cpp,
// a unit apart so that they do not pull in the graphics layer).
void RegisterDataLayerHooks();
