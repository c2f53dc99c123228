/*
 * Decides by address alone whether a peer may use a side channel.
 */
#include "sidechannelaccess.h"

#include "zvcommandserver.h"

bool SideChannelAccess::isLoopback(const QHostAddress &address)
{
    // Becomes true for plain IPv4 as well as IPv4-mapped addresses, so both are judged by their
    // IPv4 part.
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) return QHostAddress(v4).isLoopback();
    return address.isLoopback();
}

bool SideChannelAccess::admits(const QHostAddress &address)
{
    return isLoopback(address) || ZvCommandServer::instance()->hasLoggedInSessionFrom(address);
}
