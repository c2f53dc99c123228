#pragma once

#include <QString>
#include <QUrl>

// The addresses a web element may show: http, https and local files, and the empty page
// "about:blank" that a browser starts on. Every other scheme (ftp:, javascript:, data:,
// mailto:, ...) is refused.

// Whether a page may navigate to the address.
bool isAllowedWebAddress(const QUrl &address);

// The address to navigate to for what the operator typed: as it stands when it starts
// with "http://", "https://", "file://" or is "about:blank"; with "https://" in front
// when it names no scheme (a bare host, or a host with a port). False, with target
// untouched, for any other scheme or an address that does not parse.
bool normaliseWebAddress(const QString &text, QUrl &target);

// The address as the web-view log shows it: without user, password, query and fragment,
// which may carry secrets.
QString loggableAddress(const QUrl &address);
