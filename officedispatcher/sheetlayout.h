#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// What the sheet export says of its chunks: which rows (or columns) of the first
// worksheet each holds and how large they are, in points (chunk N is the top left of the
// one page of "chunkN.pdf", or blank when LibreOffice printed nothing); or why there is
// nothing to show. Read from the export's JSON, every count and size bounded before it
// is used.
class SheetLayout
{
public:
    enum class Problem { None, Malformed, Open, NoSheet, Empty };

    struct Chunk
    {
        int first = 0;
        int last = 0;
        double width = 0;   // points; 0 when only hidden rows or columns
        double height = 0;
    };

    static SheetLayout parse(const QByteArray &json);

    Problem problem = Problem::Malformed;
    std::vector<Chunk> chunks;
    // Rows (or columns) that no picture holds: past the picture limit. first > last: none.
    int leftOutFirst = 0;
    int leftOutLast = -1;
};
