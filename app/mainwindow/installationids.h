#pragma once

#include <QString>

// The installation's two identifiers: the client id of the main window's own command
// client and the id carried by the discovery beacon. Made once (random UUIDs) and kept
// in config/installation-ids.ini under the data root, so peers know the program again.
struct InstallationIds
{
    QString localClientId;
    QString installationId;
};

// Reads the file; an id that is missing or not of the UUID form is made anew and the
// file rewritten. Never fails: an unwritable file only costs stability across runs.
InstallationIds loadInstallationIds(const QString &filePath);
QString installationIdsPath();
