#pragma once

#include <QWidget>

#include <memory>

class MediaCanvasAttribute;
class ProgramAttributeWidgetBase;
class ZvScence;
class ZvScheme;

// The program panel: the program's name table above one row per zone.
class ProgramWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProgramWidget(QWidget *parent = nullptr);

    void initTables();
    void updateStyle();
    void setScence(const std::shared_ptr<ZvScence> &program);
    // The project whose programs the rows offer (not owned).
    void setScheme(const std::shared_ptr<ZvScheme> &scheme);
    void refresh();
    void translateUi();

    ProgramAttributeWidgetBase *programTable = nullptr;
    MediaCanvasAttribute *mediaTable = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
