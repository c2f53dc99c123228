// The scene tests' drawing targets and canvases, to draw web elements through real scenes.
#include "../../zvrender/scene/fakeelement.cpp"
#include "../../zvrender/scene/drawtestsupport.cpp"
