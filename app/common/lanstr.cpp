/*
 * Translates a source text, which comes back unchanged when no translation matches.
 */
#include "app/common/lanstr.h"

#include <QCoreApplication>

QString lanStr(const char *text)
{
    return QCoreApplication::translate("LanStr", text);
}
