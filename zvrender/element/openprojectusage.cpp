/*
 * Keeps one atomic function pointer; the query loads it once, so the null test and call use the
 * same value.
 */
#include "element/openprojectusage.h"

#include <atomic>

namespace {
std::atomic<ElementUsageQuery> usageQuery{nullptr};
}

void setElementUsageQuery(ElementUsageQuery query)
{
    usageQuery.store(query);
}

bool elementUsedByOpenProject(const std::shared_ptr<ZvElement> &element)
{
    const ElementUsageQuery query = usageQuery.load();
    return query && query(element);
}
