#pragma once

#include "app/attributes/programattributewidgetbase.h"

class QPushButton;
class ZvScheme;
class mediaCanvas;

// The "Mediafile-canvas" table: a collapsible header and one row per zone of the shown
// program, in draw order.
class MediaCanvasAttribute : public ProgramAttributeWidgetBase
{
    Q_OBJECT

public:
    explicit MediaCanvasAttribute(QWidget *parent = nullptr);

    void initUi() override;
    void updateUi() override;
    void updateStyle() override;
    void updateHeight() override;
    void collapse() override;
    void expand() override;

    void setScence(const std::shared_ptr<ZvScence> &program);
    // The project whose programs the rows offer (not owned).
    void setScheme(const std::shared_ptr<ZvScheme> &scheme);
    void refreshIfChanged();
    void translateUi();
    void toggleCollapsed();

    mediaCanvas *row(int index) const; // index from 1
    bool collapsed = false;
    int headerHeight = 0;
    QPushButton *headerButton = nullptr;
    QLabel *headerLabel = nullptr;

private:
    void refreshRows();

    std::weak_ptr<ZvScheme> m_scheme;
};
