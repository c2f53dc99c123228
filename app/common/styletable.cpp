/*
 * Fills a table of style sheets by theme and key, and looks sheets up in the process-wide
 * styleTable under currentTheme. A lookup uses find, so a missing theme or key adds no entry.
 * Changing the theme takes two steps: setCurrentThemeName first, then applyStyleSheet with the
 * sheet looked up anew.
 */
#include "app/common/styletable.h"

#include "app/common/stylename.h"
#include "zvrender/foundation/statictables.h"

#include <QFile>
#include <QWidget>
#include <QXmlStreamReader>

void loadStyleTable(const QString &path, StyleTable &table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QXmlStreamReader reader(&file);
    QString group;
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = reader.name().toString();
        // Elements before the first group, such as the root, are skipped; a group read again
        // starts empty.
        if (name == QLatin1String("Dark") || name == QLatin1String("Light")) {
            group = name;
            table[group].clear();
        } else if (!group.isEmpty()) {
            // A key given twice in a group keeps its last sheet, even an empty one.
            QString &entry = table[group][name];
            entry.clear();
            const QString style = reader.attributes().value(QLatin1String("style")).toString();
            if (!style.isEmpty()) entry = style;
        }
    }
}

QString styleSheetFor(const QString &theme, const QString &key)
{
    const auto group = styleTable.find(theme);
    if (group == styleTable.end()) return QString();
    const auto entry = group->second.find(key);
    return entry == group->second.end() ? QString() : entry->second;
}

QString themeStyleSheet(const QString &key)
{
    return styleSheetFor(currentTheme, key);
}

void applyStyleSheet(QWidget *widget, const QString &sheet)
{
    if (widget && widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

void setCurrentThemeName(const QString &theme)
{
    currentTheme = theme;
    setCurrentStyleName(theme);
}
