#pragma once

// One decoded piece of sound as the player reports it to an audio frame callback.
struct ZvAudioFrame
{
    int samplesPerChannel = 0;
    int channels = 0;
    int sampleRate = 0;
    double timestamp = 0; // seconds within the medium
};
