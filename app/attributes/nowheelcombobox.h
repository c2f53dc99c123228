#pragma once

#include <QComboBox>

// A combo box that a stray wheel turn never changes.
class NoWheelComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
