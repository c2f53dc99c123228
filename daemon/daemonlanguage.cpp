/*
 * Turns the main program's language setting into the resource path of a translation file.
 */
#include "daemonlanguage.h"

#include <QSettings>
#include <QStandardPaths>

int configuredLanguage()
{
    const QString ini = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                        + "/TAVIK/ZvRender/config/ZvShow.ini";
    // A missing key gives 1, while text that is no number becomes 0 through toInt.
    return QSettings(ini, QSettings::IniFormat).value("language", 1).toInt();
}

QString daemonCatalogue(int language)
{
    switch (language) {
    case 0: return QString();
    case 2: return ":/korean.qm";
    case 3: return ":/vietnamese.qm";
    default: return ":/chinese.qm";
    }
}
