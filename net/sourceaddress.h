#pragma once

#include <QHostAddress>
#include <QString>

// The key under which per-address limits count a peer: an IPv4 address as itself (also
// when it comes IPv4-mapped), an IPv6 address by its /64, the least a host is given, so
// that one host cannot pass for thousands by rotating the rest.
QString sourceAddressKey(const QHostAddress &address);
