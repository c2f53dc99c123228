/*
 * Gives change events their virtual destructor and an apply that does nothing.
 */
#include "element/zvevent.h"

ZvEvent::~ZvEvent() = default;

void ZvEvent::apply() {}
