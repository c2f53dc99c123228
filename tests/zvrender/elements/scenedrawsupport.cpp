// The scene tests' drawing targets and canvases, shared here to draw image elements
// through real scenes.
#include "../scene/fakeelement.cpp"
#include "../scene/drawtestsupport.cpp"
