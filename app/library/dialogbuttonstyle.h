#pragma once

#include <QString>

#include <initializer_list>

class QPushButton;
class QWidget;

// The look of the buttons and the framed container of the stream and NDI dialogs.
QString dialogButtonStyle(bool light);
QString borderContainerStyle();
// Styles the buttons and the container for the theme in use; the container is renamed
// "borderContainer" and framed with any theme but "Light".
void applyDialogButtonTheme(QWidget *container, std::initializer_list<QPushButton *> buttons);
