#pragma once

#include <QByteArray>

// One final, unmasked WebSocket text frame (as a server sends) holding the UTF-8 text:
// made once and written as it is to every recipient.
QByteArray websocketTextFrame(const QByteArray &utf8);
