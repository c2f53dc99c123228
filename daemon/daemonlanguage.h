#pragma once

#include <QString>

// The language the main program's settings name (ZvShow.ini, key "language", default 1).
int configuredLanguage();

// Its catalogue: none for 0 (English), Korean for 2, Vietnamese for 3, Chinese otherwise.
QString daemonCatalogue(int language);
