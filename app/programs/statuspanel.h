#pragma once

#include <QDialog>

// The empty "Status Panel" the status action opens.
class StatusPanel : public QDialog
{
    Q_OBJECT

public:
    explicit StatusPanel(QWidget *parent = nullptr);
};
