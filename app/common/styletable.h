#pragma once

#include <QString>

#include <map>

class QWidget;

using StyleTable = std::map<QString, std::map<QString, QString>>;

// Reads the style resource ("styleconfig" with the groups "Dark" and "Light", one element
// per key whose "style" attribute is a style sheet) into table. An unreadable file
// leaves the table as it was.
void loadStyleTable(const QString &path, StyleTable &table);

// The process table's sheet of key in theme; empty for an unknown theme or key.
QString styleSheetFor(const QString &theme, const QString &key);
// The same for the theme in use.
QString themeStyleSheet(const QString &key);

// Gives widget the style sheet unless it has that sheet already. Qt takes every call as a
// change: it polishes the widget and everything inside it anew, so that a theme applied
// again to a panel that has it (the window applies the theme to every panel once they all
// stand, after each panel applied it to itself) cost the start tens of milliseconds.
void applyStyleSheet(QWidget *widget, const QString &sheet);

// Makes theme ("Dark" or "Light") the one in use for widgets and render loops alike.
void setCurrentThemeName(const QString &theme);
