/*
 * Declares the play-list header row, which adds a fold button and its state to the common progress
 * bar row.
 */
#pragma once

#include "app/programeditor/progressbarlist.h"

class QListWidget;
class QPushButton;

// The row of a play-list zone: it folds and unfolds the item rows below it.
class ListHeaderProgressbar : public ProgressbarList
{
    Q_OBJECT

public:
    using ProgressbarList::ProgressbarList;

    void initRow() override;
    void setupRow(const std::shared_ptr<ZvZone> &zone, QListWidget *list, int row) override;
    // Also stores the result in m_subRowCount; a zone without a collection counts as 0.
    int subRowCount(const std::shared_ptr<ZvZone> &zone) override;
    bool isFolded() const { return m_folded; }
    QPushButton *foldButton() const { return m_fold; }

public slots:
    void on_tbt_PlayPause_clicked() override;
    void FoldButtonClicked();
    void slot_ProgressBarListIsFold(const std::shared_ptr<ZvZone> &zone);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Set by setupRow(); while it is null, folding leaves the rows alone.
    QListWidget *m_list = nullptr;
    QPushButton *m_fold = nullptr;
    bool m_folded = false;
};
