#pragma once

#include <QString>

// The spin boxes' up and down buttons, with their arrows, for an editor whose panel rule
// gives every widget a background: under such a rule the base style draws the buttons
// as empty stubs. "Dark", else Light.
QString spinBoxButtonStyle(const QString &theme);
