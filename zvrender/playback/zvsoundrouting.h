#pragma once

#include <memory>
#include <vector>

class ZvElement;

// How an element's sound reaches the card of its sound map on one canvas index.
class ZvSoundRouting
{
public:
    // The gain matrix toward the map's card: outputs rows (the map's channels) x inputs
    // columns (the medium's channels), gain(o, i) = the play settings' channel cell of
    // input i, output o. Counts beyond the 8 x 8 cells are cut to 8. False without a map
    // or without channels on either side.
    static bool gains(const std::shared_ptr<ZvElement> &element, int canvasIndex, std::vector<float> &matrix,
                      int &outputs, int &inputs);
};
