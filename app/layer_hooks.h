#pragma once
// The hooks among the layers below the game: the shell's frame pacing, error boxes and display
// report reach the graphics layer, the fonts take part in a device restore, and the templates
// inherit from the stage palette of play. RegisterProgramHooks registers them with the rest;
// the data tools, which link no layer above these, register only them.
void RegisterLayerHooks();
