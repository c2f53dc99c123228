// The sample pictures of the imaging tests, shared here for the image elements.
#include "../imaging/imagetestsupport.cpp"
