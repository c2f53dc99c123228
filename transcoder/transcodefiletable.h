#pragma once

#include "videoinfo.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QCheckBox;
class QTableWidget;

// The transcoding window's table of imported files: a header row with the check box
// that checks every file, then one row per file with its check box, path, format, frame
// rate, resolution, duration and progress. A row's path (its Qt::UserRole) identifies it.
class TranscodeFileTable : public QObject
{
    Q_OBJECT

public:
    // Sets up the header row of table (the form's).
    explicit TranscodeFileTable(QTableWidget *table);

    // The header row's captions, the first (the check box column) left empty.
    void setHeaders(const QStringList &headers);
    // A row for a probed file; a file that could not be probed adds none.
    void addFile(const VideoInfo &info);
    // Paths of the checked rows, top to bottom.
    QStringList checkedFiles() const;
    void deleteCheckedRows();
    // Every checked row's progress to "0%" before a batch starts.
    void markCheckedRowsWaiting();
    // The progress cell of the file's row: 0..100 in percent, >= 100 completed, < 0 failed.
    void setProgress(const QString &path, double progress);

signals:
    // A row was checked whose file has a known resolution.
    void resolutionChosen(int width, int height);

private:
    QCheckBox *rowCheckBox(int row) const;
    void onRowCheckChanged(QCheckBox *box, bool checked);
    void onCellClicked(int row, int column);

    QTableWidget *m_table;
    QCheckBox *m_checkAll = nullptr;
    int m_rowCounter = 1; // the next file row
};
