#pragma once

#include <memory>

class ZvElement;

// What the element model asks of the open project, which lives in a layer above it. The
// project layer installs its answer with the first project that becomes current; until
// then no project is open.
using ElementUsageQuery = bool (*)(const std::shared_ptr<ZvElement> &element);
void setElementUsageQuery(ElementUsageQuery query);

// True when the open project uses the element; false when no project is open.
bool elementUsedByOpenProject(const std::shared_ptr<ZvElement> &element);
