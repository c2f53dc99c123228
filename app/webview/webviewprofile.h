#pragma once

class QWebEngineProfile;

// The one browser profile of the web view, made on first use (GUI thread): named, with
// its storage and cache in the data root's "WebView2Data/", the request guard installed,
// scripts on, Chromium's own error pages off and local pages kept from remote addresses.
// It is never deleted: Qt WebEngine ends its profiles itself when the program ends.
QWebEngineProfile *webViewProfile();
