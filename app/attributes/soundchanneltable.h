#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;
class SoundChannelCell;

// The routing grid: a check at row i, column j sends source channel i to output channel
// j. At most 8 x 8; the headers number the channels from 1.
class SoundChannelTable : public QWidget
{
    Q_OBJECT

public:
    explicit SoundChannelTable(QWidget *parent = nullptr);

    static constexpr int maxRows = 8;
    static constexpr int maxColumns = 8;
    static constexpr int cellSize = 24;
    static constexpr int cellSpacing = 2;

    // Shows a routing; counts outside 1 to 8 change nothing.
    void setChannels(int rows, int columns, const std::vector<std::vector<int>> &matrix);
    void setDimensions(int rows, int columns);
    // An empty grid for an element without sound: nothing to route, nothing to click.
    void clearGrid();

    int rows = 0;
    int columns = 0;
    // [0][0] corner, [0][k] column headers, [i][0] row headers, [i][k] check cells.
    std::vector<std::vector<SoundChannelCell *>> cells;

signals:
    void checkStateChanged(int row, int column, int state);

private:
    QWidget *m_grid = nullptr;
    QGridLayout *m_layout = nullptr;
};
