/*
 * Fills and reads a table of video files whose row 0 is a caption row with a check-all box, so
 * file rows start at 1. addFile appends a row for a probed file; checking its box, directly, by a
 * cell click or through the check-all box, leads to onRowCheckChanged, which emits
 * resolutionChosen. For a batch, checkedFiles gives the paths, markCheckedRowsWaiting resets the
 * progress cells and setProgress finds a row again by its path. m_rowCounter has to equal the
 * table's row count, so adding and deleting rows both update it.
 */
#include "transcodefiletable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

const int kColumns = 7;
const int kProgressColumn = 6;
const int kRowHeight = 32;
const int kItemPadding = 5; // the style sheet's item padding
// Least widths in pixels. They add up to 660, the width TranscodeForm first gives the table.
const int kColumnWidths[kColumns] = {40, 140, 120, 90, 90, 80, 100};
// A value the probe could not read. The Chinese text is the catalogues' source: every
// language shows its own word.
QString unknownText()
{
    return QCoreApplication::translate("ZvTranscodeWidget", "未知");
}

const char *kTableStyle =
    "QTableWidget { background-color: rgb(24, 32, 41); alternate-background-color: rgb(30, 39, 50);"
    " gridline-color: rgb(63, 73, 84); color: white; border: none; outline: none; }"
    "QTableWidget::item { padding: 5px; }" // kItemPadding
    "QTableWidget::item:focus { outline: none; }"
    "QToolTip { background-color: rgb(40, 45, 55); color: white; border: 1px solid rgb(59, 105, 161); }";

// Six significant digits without trailing zeros: 25 shows as 25 and 23.976024 as 23.976.
QString frameRateText(double fps)
{
    return fps > 0 ? QString::number(fps, 'g', 6) : unknownText();
}

QString durationText(double seconds)
{
    // The negated test also catches NaN. Fractions of a second are cut: 3725.9 becomes 3725 and
    // shows as 01:02:05.
    if (!(seconds > 0)) return unknownText();
    const qint64 whole = static_cast<qint64>(seconds);
    return QString("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QChar('0'))
        .arg(whole / 60 % 60, 2, 10, QChar('0'))
        .arg(whole % 60, 2, 10, QChar('0'));
}

QTableWidgetItem *fileItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// A check box centred in a cell, in a container without margins.
QWidget *checkBoxCell(QCheckBox *box)
{
    // No parent yet: setCellWidget hands the container to the table, and the layout makes box a
    // child of the container, which is how rowCheckBox finds it.
    auto *container = new QWidget;
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(box);
    return container;
}

} // namespace

TranscodeFileTable::TranscodeFileTable(QTableWidget *table) : QObject(table), m_table(table)
{
    m_table->clear();
    m_table->setStyleSheet(kTableStyle);
    m_table->setColumnCount(kColumns);
    m_table->setRowCount(1);
    m_table->setWordWrap(false);
    for (int c = 0; c < kColumns; ++c) m_table->setColumnWidth(c, kColumnWidths[c]);

    // Column 0 gets no item, since its cell holds the check-all box; setHeaders allows for that
    // gap.
    for (int c = 1; c < kColumns; ++c) {
        auto *item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(Qt::white);
        m_table->setItem(0, c, item);
    }
    m_checkAll = new QCheckBox;
    m_checkAll->setObjectName("checkBox_all");
    m_table->setCellWidget(0, 0, checkBoxCell(m_checkAll));
    // Each box that changes emits toggled, so checking all sends resolutionChosen once for each
    // newly checked row with a known resolution.
    connect(m_checkAll, &QCheckBox::stateChanged, this, [this](int state) {
        for (int row = 1; row < m_table->rowCount(); ++row)
            if (QCheckBox *box = rowCheckBox(row)) box->setChecked(state == Qt::Checked);
    });

    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->setRowHeight(0, kRowHeight);
    connect(m_table, &QTableWidget::cellClicked, this, &TranscodeFileTable::onCellClicked);
}

void TranscodeFileTable::setHeaders(const QStringList &headers)
{
    for (int c = 1; c < kColumns && c < headers.size(); ++c)
        if (QTableWidgetItem *item = m_table->item(0, c)) item->setText(headers[c]);
    // A column is as wide as the form gives it, or as its caption needs in this language
    // (the cell's padding and the view's text margin on either side, and the grid line);
    // the table grows with it.
    const int padding =
        2 * (kItemPadding + m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + 1;
    const QFontMetrics metrics(m_table->font());
    int total = 0;
    for (int c = 0; c < kColumns; ++c) {
        const QTableWidgetItem *item = m_table->item(0, c);
        // Column 0 has no item, needs 0 and so keeps its 40 pixels.
        const int needed = item ? metrics.horizontalAdvance(item->text()) + padding : 0;
        // With a padding of 17, a caption 130 pixels wide needs 147 and widens column 2 from 120
        // to 147.
        m_table->setColumnWidth(c, std::max(kColumnWidths[c], needed));
        // The header can enforce a least section size, so the width is read back rather than
        // assumed.
        total += m_table->columnWidth(c);
    }
    // The frame counts on both sides. The horizontal scroll bar is off, so a narrower table would
    // cut the last column with no way to reach it.
    m_table->setFixedWidth(total + 2 * m_table->frameWidth());
}

void TranscodeFileTable::addFile(const VideoInfo &info)
{
    if (!info.errorString.isEmpty()) {
        qWarning() << "Failed to add video info:" << info.errorString;
        return;
    }
    // The new row's index is the old row count. The row must exist before items and the check box
    // can be put into it.
    const int row = m_rowCounter;
    m_table->setRowCount(m_rowCounter + 1);

    auto *box = new QCheckBox;
    connect(box, &QCheckBox::toggled, this, [this, box](bool checked) { onRowCheckChanged(box, checked); });
    m_table->setCellWidget(row, 0, checkBoxCell(box));

    auto *pathItem = fileItem(info.filePath);
    pathItem->setToolTip(info.filePath);
    // checkedFiles and setProgress read this role and not the shown text, so the text can change
    // without breaking them.
    pathItem->setData(Qt::UserRole, info.filePath);
    m_table->setItem(row, 1, pathItem);
    m_table->setItem(row, 2, fileItem(info.codecName.isEmpty() ? info.codec.toUpper() : info.codecName));
    m_table->setItem(row, 3, fileItem(frameRateText(info.frameRate)));
    // onRowCheckChanged splits this text at the star to get the numbers back, so the two must keep
    // the same form.
    m_table->setItem(row, 4, fileItem(info.width >= 1 && info.height >= 1
                                          ? QString("%1*%2").arg(info.width).arg(info.height)
                                          : unknownText()));
    m_table->setItem(row, 5, fileItem(durationText(info.duration)));
    m_table->setItem(row, kProgressColumn, fileItem("--"));
    m_table->setRowHeight(row, kRowHeight);
    ++m_rowCounter;
    qDebug() << "Added video info for:" << QFileInfo(info.filePath).fileName();
}

// The cell widget is the container, so the box is searched for among its children. Null when the
// cell has no widget.
QCheckBox *TranscodeFileTable::rowCheckBox(int row) const
{
    QWidget *cell = m_table->cellWidget(row, 0);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

void TranscodeFileTable::onRowCheckChanged(QCheckBox *box, bool checked)
{
    if (!checked) return;
    // The row the box sits in now: rows above it may have been deleted.
    for (int row = 1; row < m_table->rowCount(); ++row) {
        if (rowCheckBox(row) != box) continue;
        const QTableWidgetItem *item = m_table->item(row, 4);
        const QStringList parts = item ? item->text().split('*') : QStringList();
        // "1920*1080" gives two parts; the unknown text has no star, gives one part and so emits
        // nothing.
        if (parts.size() != 2) return;
        const int width = parts[0].toInt();
        const int height = parts[1].toInt();
        if (width == 0 || height == 0) return;
        emit resolutionChosen(width, height);
        return;
    }
}

void TranscodeFileTable::onCellClicked(int row, int column)
{
    qDebug() << "Cell clicked at row:" << row << "column:" << column;
    if (row <= 0 || row >= m_table->rowCount()) return;
    // setChecked fires toggled, so a click on a cell has the same effects as checking the box
    // itself.
    if (QCheckBox *box = rowCheckBox(row)) box->setChecked(!box->isChecked());
}

QStringList TranscodeFileTable::checkedFiles() const
{
    QStringList files;
    for (int row = 1; row < m_table->rowCount(); ++row) {
        const QCheckBox *box = rowCheckBox(row);
        const QTableWidgetItem *item = m_table->item(row, 1);
        const QString path = item ? item->data(Qt::UserRole).toString() : QString();
        if (box && box->isChecked() && !path.isEmpty()) files << path;
    }
    return files;
}

void TranscodeFileTable::deleteCheckedRows()
{
    QList<int> rows;
    for (int row = 1; row < m_table->rowCount(); ++row)
        if (QCheckBox *box = rowCheckBox(row); box && box->isChecked()) rows << row;
    // From the bottom up, as each removal shifts the rows below it: with 2 and 4 checked, removing
    // 2 first would turn row 4 into row 3.
    for (int i = rows.size() - 1; i >= 0; --i) {
        m_table->removeRow(rows[i]);
        --m_rowCounter;
    }
}

// Unchecked rows keep their text, so the results of an earlier batch stay visible there.
void TranscodeFileTable::markCheckedRowsWaiting()
{
    for (int row = 1; row < m_table->rowCount(); ++row) {
        QCheckBox *box = rowCheckBox(row);
        if (!box || !box->isChecked()) continue;
        QTableWidgetItem *item = m_table->item(row, kProgressColumn);
        if (!item) {
            item = fileItem(QString());
            m_table->setItem(row, kProgressColumn, item);
        }
        item->setText("0%");
        item->setForeground(QColor(255, 255, 0));
        item->setTextAlignment(Qt::AlignCenter);
    }
}

void TranscodeFileTable::setProgress(const QString &path, double progress)
{
    int found = -1;
    for (int row = 1; row < m_table->rowCount() && found < 0; ++row) {
        const QTableWidgetItem *item = m_table->item(row, 1);
        if (item && item->data(Qt::UserRole).toString() == path) found = row;
    }
    if (found < 0) {
        qWarning() << "File path not found in table:" << path;
        return;
    }
    QTableWidgetItem *item = m_table->item(found, kProgressColumn);
    if (!item) {
        item = fileItem(QString());
        m_table->setItem(found, kProgressColumn, item);
    }
    // The window's catalogue holds these texts.
    QString text;
    QColor colour;
    // Both ends are sorted out first; what remains, from 0 to just under 100, is printed with one
    // decimal, so 45.678 shows as 45.7%.
    if (progress >= 100) {
        text = QCoreApplication::translate("ZvTranscodeWidget", "Completed");
        colour = QColor(0, 200, 0);
    } else if (progress < 0) {
        text = QCoreApplication::translate("ZvTranscodeWidget", "Failed");
        colour = QColor(255, 0, 0);
    } else {
        text = QString("%1%").arg(progress, 0, 'f', 1);
        // 0 has the same yellow as a waiting row; the deeper shade marks a file that has begun.
        colour = progress > 0 ? QColor(255, 200, 0) : QColor(255, 255, 0);
    }
    item->setText(text);
    item->setForeground(colour);
    item->setTextAlignment(Qt::AlignCenter);
    // repaint draws at once instead of waiting for the event loop. A progress of exactly 0 skips
    // it and leaves the redraw to the item's own update.
    if (progress != 0) m_table->viewport()->repaint();
}
