#pragma once

#include <initializer_list>

class QWidget;

// Widgets that a form gives one width (a column of labels, or a single field) keep the
// form's width, or take what their widest content needs in the current language and
// theme when that is more: a text is never cut by a width chosen for another language.
// Call it again whenever their texts or style change.
void fitColumnWidth(std::initializer_list<QWidget *> widgets, int formWidth);
