#pragma once

#include <QTableWidget>

#include <memory>

class QLabel;
class ZvScence;

// The program panel's name table: "Name" and an always empty "Shortcut key" row. The
// base of the program panel's tables.
class ProgramAttributeWidgetBase : public QTableWidget
{
    Q_OBJECT

public:
    explicit ProgramAttributeWidgetBase(QWidget *parent = nullptr);

    virtual void initUi();
    virtual void updateUi();
    virtual void updateStyle();
    virtual void updateHeight();
    virtual void collapse();
    virtual void expand();

    void setScence(const std::shared_ptr<ZvScence> &program);
    void translateUi();

    QLabel *nameCaption = nullptr;
    QLabel *nameLabel = nullptr;
    QLabel *shortcutCaption = nullptr;
    QLabel *shortcutLabel = nullptr;
    std::shared_ptr<ZvScence> scence;
    int rowHeight = 0;
    int totalHeight = 0;

protected:
    // Sums the rows into totalHeight and fixes the table to it.
    void fitToRows();
};
