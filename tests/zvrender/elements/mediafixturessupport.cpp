// The generated media of the media tests, shared here for the media elements.
#include "../media/mediafixtures.cpp"
