#pragma once

#include <QString>
#include <QStringList>

// The translation catalogue for the tool's command line, whose first argument after
// the program name is the language number: 0 English (for the few Chinese source texts),
// 2 Korean, 3 Vietnamese, anything else (or nothing, or not a number) Chinese.
QString languageCatalogue(const QStringList &arguments);
