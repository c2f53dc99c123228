/*
 * Turns the JSON that the sheet export writes into a SheetLayout. The layout starts out as
 * Malformed and becomes None only on the last step, once the chunks and the left-out range have
 * passed their checks, so a refusal in between needs no problem code of its own. An error word in
 * the JSON ends the parse before any chunk is looked at.
 */
#include "sheetlayout.h"

#include "conversionlimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// A sheet has at most about a million rows and sixteen thousand columns; no page is
// larger than a few hundred metres.
constexpr int kMaxIndex = 1 << 24;
constexpr double kMaxPoints = 1e7;
constexpr int kMaxLayoutBytes = 1 << 20;

bool index(const QJsonValue &value, int &out)
{
    const double number = value.toDouble(-1);
    // A fraction such as 3.5 is refused, while 3.0 becomes 3. The upper bound of 2^24 also keeps
    // the cast to int from overflowing.
    if (!value.isDouble() || number < 0 || number > kMaxIndex || number != std::floor(number)) return false;
    out = int(number);
    return true;
}

bool extent(const QJsonValue &value, double &out)
{
    const double number = value.toDouble(-1);
    // Written as a negated comparison so that a NaN is refused too; number < 0 would let it
    // through.
    if (!value.isDouble() || !(number >= 0) || number > kMaxPoints) return false;
    out = number;
    return true;
}

} // namespace

SheetLayout SheetLayout::parse(const QByteArray &json)
{
    SheetLayout layout;
    if (json.size() > kMaxLayoutBytes) return layout;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.isEmpty()) return layout;
    const QString error = root.value(QStringLiteral("error")).toString();
    if (!error.isEmpty()) {
        // An error word not listed here leaves the problem at Malformed.
        if (error == QLatin1String("open")) layout.problem = Problem::Open;
        else if (error == QLatin1String("sheet")) layout.problem = Problem::NoSheet;
        else if (error == QLatin1String("empty")) layout.problem = Problem::Empty;
        return layout;
    }
    const QJsonArray chunks = root.value(QStringLiteral("chunks")).toArray();
    if (chunks.isEmpty() || chunks.size() > conversionlimits::kMaxPages) return layout;
    for (const QJsonValue &entry : chunks) {
        const QJsonObject object = entry.toObject();
        Chunk chunk;
        // One bad chunk discards the whole layout, including the chunks already stored.
        if (!index(object.value(QStringLiteral("first")), chunk.first) || !index(object.value(QStringLiteral("last")), chunk.last)
            || chunk.last < chunk.first || !extent(object.value(QStringLiteral("width")), chunk.width)
            || !extent(object.value(QStringLiteral("height")), chunk.height))
            return SheetLayout();
        layout.chunks.push_back(chunk);
    }
    const QJsonArray leftOut = root.value(QStringLiteral("leftOut")).toArray();
    // Without exactly two entries the defaults 0 and -1 stay, which mean that nothing was left
    // out.
    if (leftOut.size() == 2 && (!index(leftOut.at(0), layout.leftOutFirst) || !index(leftOut.at(1), layout.leftOutLast)))
        return SheetLayout();
    layout.problem = Problem::None;
    return layout;
}
