/*
 * Maps each type code to its own copy of the kind's row, under one mutex that both add and find
 * take.
 */
#include "element/elementkind.h"

#include "foundation/log.h"

#include <QDebug>

#include <map>
#include <mutex>

namespace {

struct Registry
{
    std::mutex mutex;
    // Nodes never move, so a found kind stays valid.
    std::map<int, ElementKind> byCode;
};

// Built on first call, so registrations during static initialisation find it whatever order the
// source files run in.
Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

bool ElementKinds::add(const ElementKind &kind)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // All codes are checked before any is stored, so a refused row leaves nothing behind.
    for (const int code : kind.typeCodes) {
        if (r.byCode.count(code)) {
            qCWarning(logElement) << "element kind of type" << code << "registered twice; the second is ignored";
            return false;
        }
    }
    for (const int code : kind.typeCodes) r.byCode.emplace(code, kind);
    return true;
}

const ElementKind *ElementKinds::find(int type)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.byCode.find(type);
    return it == r.byCode.end() ? nullptr : &it->second;
}
