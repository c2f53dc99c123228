/*
 * Keeps the sub-row count at zero in both initRow and subRowCount, and changes the base list's
 * behaviour for row setup and the play/pause click.
 */
#pragma once

#include "app/programeditor/progressbarlist.h"

class QListWidget;

// The row of a zone with one element.
class NormalProgressbarList : public ProgressbarList
{
    Q_OBJECT

public:
    using ProgressbarList::ProgressbarList;

    void initRow() override { m_subRowCount = 0; }
    void setupRow(const std::shared_ptr<ZvZone> &zone, QListWidget *list, int row) override;
    int subRowCount(const std::shared_ptr<ZvZone> &) override { return m_subRowCount = 0; }

public slots:
    void on_tbt_PlayPause_clicked() override;
};
