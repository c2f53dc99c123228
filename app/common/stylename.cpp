/*
 * Guards the theme name with a mutex; readers get their own copy, taken under the lock.
 */
#include "app/common/stylename.h"

#include <mutex>

namespace {
std::mutex s_mutex;
QString s_styleName = QStringLiteral("Light");
} // namespace

QString currentStyleName()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_styleName;
}

void setCurrentStyleName(const QString &name)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_styleName = name;
}
