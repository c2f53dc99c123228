#pragma once

// The next outline colour (0xRRGGBB) for an output screen that has none, going round
// a palette of eleven colours; the first call gives 0xCC0066.
int nextStencilColor();
