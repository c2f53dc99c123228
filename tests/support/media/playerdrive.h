#pragma once

#include <chrono>
#include <functional>

class ManualClock;
class ZvAVPlayer;

namespace mediafix {

// Moves the player's clock on by steps of 10 ms, each once the player has caught up with
// the step before: playing, its clock runs (the pictures and the sound are ready), the
// picture due is shown (for a medium with pictures) and the sound is queued ahead of the
// null sink, which plays by the same clock. Stops early when done() holds; false when
// the player does not catch up within a generous limit.
bool drivePlayer(ZvAVPlayer &player, ManualClock &clock, std::chrono::milliseconds span,
                 const std::function<bool()> &done = nullptr);

} // namespace mediafix
