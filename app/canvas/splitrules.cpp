/*
 * Checks a requested split and returns the text of the first limit it breaks, or an empty string.
 */
#include "app/canvas/splitrules.h"

#include "app/common/lanstr.h"
#include "app/common/zvmessagebox.h"

#include "zvrender/scene/zvdisplay.h"

namespace splitrules {

QString gridRefusal(const ZvDisplay &display, int rows, int columns)
{
    // The product is taken in 64 bits, since 65536 by 65536 would overflow an int. 32 by 32 is
    // exactly 1024 and passes.
    if (rows < 1 || columns < 1 || static_cast<long long>(rows) * columns > kMaxCells)
        return lanStr("The number of screens is greater than 1024, exceeding the limit.");
    // Both counts are at least 1 by now; a negative one would turn into a huge unsigned number in
    // these casts.
    if (display.getHeight() < static_cast<uint32_t>(rows) || display.getWidth() < static_cast<uint32_t>(columns))
        return lanStr("The number of rows and columns must not exceed the display width and height.");
    return QString();
}

QString sizeRefusal(int width, int height, int count)
{
    if (width < 1 || height < 1 || count < 1) return lanStr("Width, height and quantity must be at least 1.");
    return QString();
}

void showRefusal(QWidget *parent, const QString &text)
{
    ZvMessageBox::warningWithButtons(parent, lanStr("Warning"), text, lanStr("OK"));
}

} // namespace splitrules
