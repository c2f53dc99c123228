#pragma once

#include <QString>

#include <map>

using StyleTable = std::map<QString, std::map<QString, QString>>;

// Reads the style resource ("styleconfig" with the groups "Dark" and "Light", one element
// per key whose "style" attribute is a style sheet) into table. An unreadable file
// leaves the table as it was.
void loadStyleTable(const QString &path, StyleTable &table);

// The process table's sheet of key in theme; empty for an unknown theme or key.
QString styleSheetFor(const QString &theme, const QString &key);
// The same for the theme in use.
QString themeStyleSheet(const QString &key);

// Makes theme ("Dark" or "Light") the one in use for widgets and render loops alike.
void setCurrentThemeName(const QString &theme);
