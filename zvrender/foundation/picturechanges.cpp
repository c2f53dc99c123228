#include "foundation/picturechanges.h"

#include <atomic>

namespace {
std::atomic<uint64_t> changes{0};
}

void PictureChanges::note() { changes.fetch_add(1, std::memory_order_release); }

uint64_t PictureChanges::count() { return changes.load(std::memory_order_acquire); }
