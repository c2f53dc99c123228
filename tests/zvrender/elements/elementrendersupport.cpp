// The off-screen render targets of the render tests, shared here for drawing elements.
#include "../render/rendertestsupport.cpp"
