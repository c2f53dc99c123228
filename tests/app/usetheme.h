#pragma once

#include "app/common/shellresources.h"
#include "app/common/styletable.h"
#include "zvrender/foundation/statictables.h"

#include <QString>

// Makes a theme current for widgets made from now on, with the style table loaded once
// from the shell's resources, as start-up does.
inline void useTheme(const QString &theme)
{
    static const bool loaded = [] {
        initShellResources();
        styleTable.clear();
        loadStyleTable(styleFilePath, styleTable);
        return true;
    }();
    (void)loaded;
    setCurrentThemeName(theme);
}
