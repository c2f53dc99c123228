#include "languagecatalogue.h"

QString languageCatalogue(const QStringList &arguments)
{
    bool ok = false;
    int language = arguments.value(1).toInt(&ok, 10);
    if (!ok) language = 1;
    switch (language) {
    // English is the source language but for the few texts whose source is Chinese.
    case 0: return ":/english.qm";
    case 2: return ":/korean.qm";
    case 3: return ":/vietnamese.qm";
    default: return ":/chinese.qm";
    }
}
