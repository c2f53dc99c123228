// The off-screen render targets of the GPU tests, shared here for drawing elements.
#include "../gpu/rendertestsupport.cpp"
