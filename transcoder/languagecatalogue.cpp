#include "languagecatalogue.h"

QString languageCatalogue(const QStringList &arguments)
{
    bool ok = false;
    int language = arguments.value(1).toInt(&ok, 10);
    if (!ok) language = 1;
    switch (language) {
    case 0: return QString();
    case 2: return ":/korean.qm";
    case 3: return ":/vietnamese.qm";
    default: return ":/chinese.qm";
    }
}
