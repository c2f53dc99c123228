#pragma once

#include <QString>

#include <string>

// Credentials travel on the command channel as lower-case hexadecimal SHA-1 digests of
// their UTF-8 text.
QString credentialDigest(const std::wstring &text);

// Compares two digests or tokens in time that does not depend on where they differ.
bool digestsEqual(const QString &a, const QString &b);

// A random token made once per process. The program's own command client sends it in
// its handshake, so that the server can tell it from a peer that borrows its client id.
QString localClientToken();
