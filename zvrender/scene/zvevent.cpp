/*
 * Supplies the destructor and an apply() that does nothing.
 */
#include "scene/zvevent.h"

ZvEvent::~ZvEvent() = default;

void ZvEvent::apply() {}
