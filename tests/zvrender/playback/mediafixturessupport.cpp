// The generated media of the media tests, shared here for the players.
#include "../media/mediafixtures.cpp"
