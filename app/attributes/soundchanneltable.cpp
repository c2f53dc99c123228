/*
 * Lays out the clickable channel grid and reports each toggle with zero-based indexes. setChannels
 * and clearGrid both go through setDimensions, which discards the old cells and builds new ones,
 * so pointers taken from cells must not be kept across a rebuild. Showing a routing writes the
 * check marks directly and emits nothing; checkStateChanged comes from clicks alone.
 */
#include "app/attributes/soundchanneltable.h"

#include "app/attributes/soundchannelcell.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

SoundChannelTable::SoundChannelTable(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_grid = new QWidget(this);
    m_grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_layout = new QGridLayout(m_grid);
    m_layout->setSpacing(cellSpacing);
    m_layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_grid);
    outer->addStretch();
    setStyleSheet(QStringLiteral("background-color: transparent;"));
    setDimensions(maxRows, maxColumns);
}

void SoundChannelTable::setChannels(int r, int c, const std::vector<std::vector<int>> &matrix)
{
    if (r < 1 || r > maxRows || c < 1 || c > maxColumns) return;
    setDimensions(r, c);
    for (int i = 1; i <= rows; ++i)
        for (int k = 1; k <= columns; ++k) cells[size_t(i)][size_t(k)]->checked = false;
    // The matrix is zero-based, while row and column 0 of cells hold the headers: matrix[0][2]
    // ticks cells[1][3]. Entries beyond the grid are ignored and missing ones stay unticked.
    for (size_t j = 0; j < matrix.size() && int(j) < rows; ++j)
        for (size_t l = 0; l < matrix[j].size() && int(l) < columns; ++l)
            if (matrix[j][l] != 0) {
                SoundChannelCell *cell = cells[j + 1][l + 1];
                cell->checked = true;
                cell->update();
            }
}

void SoundChannelTable::clearGrid()
{
    setDimensions(0, 0);
}

void SoundChannelTable::setDimensions(int a, int b)
{
    rows = std::clamp(a, 0, maxRows);
    columns = std::clamp(b, 0, maxColumns);
    for (auto &line : cells)
        for (SoundChannelCell *cell : line)
            if (cell) {
                m_layout->removeWidget(cell);
                cell->hide();
                // A rebuild may be started by a cell's own click, with its mouse handler still
                // running, so the cell is hidden now and deleted once the event loop gets control.
                cell->deleteLater();
            }
    cells.assign(size_t(rows) + 1, std::vector<SoundChannelCell *>(size_t(columns) + 1, nullptr));
    if (rows == 0 || columns == 0) {
        m_grid->setFixedSize(0, 0);
        setFixedSize(0, 0);
        return;
    }
    cells[0][0] = new SoundChannelCell(m_grid, QString(), true, true);
    m_layout->addWidget(cells[0][0], 0, 0);
    for (int k = 1; k <= columns; ++k) {
        cells[0][size_t(k)] = new SoundChannelCell(m_grid, QString::number(k), true, false);
        m_layout->addWidget(cells[0][size_t(k)], 0, k);
    }
    for (int i = 1; i <= rows; ++i) {
        cells[size_t(i)][0] = new SoundChannelCell(m_grid, QString::number(i), true, false);
        m_layout->addWidget(cells[size_t(i)][0], i, 0);
        for (int k = 1; k <= columns; ++k) {
            auto *cell = new SoundChannelCell(m_grid, QString(), false, false);
            cells[size_t(i)][size_t(k)] = cell;
            m_layout->addWidget(cell, i, k);
            connect(cell, &SoundChannelCell::clicked, this,
                    [this, cell, i, k] { emit checkStateChanged(i - 1, k - 1, cell->checked ? 1 : 0); });
        }
    }
    // Headers add one cell each way: 2 rows by 8 columns gives 9 * 24 + 8 * 2 = 232 wide and 3 *
    // 24 + 2 * 2 = 76 high.
    const QSize size((columns + 1) * cellSize + columns * cellSpacing, (rows + 1) * cellSize + rows * cellSpacing);
    m_grid->setFixedSize(size);
    setFixedSize(size);
}
