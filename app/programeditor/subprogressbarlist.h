#pragma once

#include "app/programeditor/progressbarlist.h"

class QListWidget;

// The row of one item of a play list, under its header.
class SubProgressbarList : public ProgressbarList
{
    Q_OBJECT

public:
    using ProgressbarList::ProgressbarList;

    void initRow() override;
    void setupRow(const std::shared_ptr<ZvZone> &zone, QListWidget *list, int row) override;
    int subRowCount(const std::shared_ptr<ZvZone> &) override { return m_subRowCount = 0; }

public slots:
    void on_tbt_PlayPause_clicked() override;
};
