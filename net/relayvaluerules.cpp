#include "relayvaluerules.h"

#include "zvrender/foundation/guid.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kIntMax = std::numeric_limits<int>::max();
// The attribute panels' ranges.
constexpr double kPercent = 100;
constexpr double kPosition = 999999;

} // namespace

RelayValueRules::RelayValueRules()
{
    using K = Kind;
    const bool relayed = true;
    // Project volume: the program clamps.
    add("setvolume", "volume", K::Integer, 0, kPercent);
    add("setvolume", "mute", K::Flag);
    // Zone attributes: a negative value means "unchanged" to the program, which ignores
    // it and relays it; above the range it would pass the value on unchecked.
    add("setzonevolume", "action", K::Integer, 0, kPercent, relayed);
    add("setcolorattri", "value[]", K::Integer, 0, kPercent, relayed);
    add("setplaymode", "action", K::Integer, 0, 2, relayed, relayed);
    add("setplaymode", "value", K::Integer, -1, kIntMax, relayed);
    add("setendmode", "action", K::Integer, 0, 4, relayed, relayed);
    add("setendmode", "value", K::GuidOrEmpty);
    // A negative flag means "unchanged" here alone: the program ignores it, and relays it.
    add("setswitchfrombeginning", "action", K::Flag, 0, 0, relayed);
    add("setzonemute", "action", K::Flag);
    add("setlockratio", "action", K::Flag);
    add("zonelock", "action", K::Flag);
    add("zonelockall", "action", K::Flag);
    // Codes the program acts on; any other it ignores, and relays.
    add("leveladjust", "action", K::Integer, 0, 3, relayed, relayed);
    add("pagechange", "action", K::Integer, 0, 2, relayed, relayed);
    // A page the document does not have is ignored by the element, and relayed.
    add("pagechange", "value", K::Integer, -1, kIntMax, relayed, relayed);
    add("zoneaction", "action", K::Integer, 0, 3, relayed, relayed);
    // A child index below "none" is brought to it: the element would take it as given.
    add("zoneaction", "index", K::Integer, -1, kIntMax);
    add("seekzone", "time", K::Integer, 0, kIntMax);
    add("seekzone", "index", K::Integer, -1, kIntMax);
    add("scenceaction", "action", K::Integer, 1, 4, relayed, relayed);
    add("sendprogress", "zones[].playTime", K::Integer, 0, kIntMax);
    // Geometry and play settings of a zone, as the attribute panels bound them.
    for (const char *key : {"volume", "brightness", "contrast", "saturability", "transparency"})
        add("addarea", key, K::Integer, 0, kPercent);
    for (const char *key : {"x", "y"}) add("addarea", key, K::Integer, -kPosition, kPosition);
    for (const char *key : {"w", "h"}) add("addarea", key, K::Integer, 0, kPosition);
    add("addarea", "angle", K::Angle);
    add("addarea", "rect[]", K::Coordinate, -kPosition, kPosition);
    add("addarea", "playmode", K::Integer, 0, 2, relayed, relayed);
    add("addarea", "endmode", K::Integer, 0, 4, relayed, relayed);
    for (const char *key : {"volumeable", "switchfrombeginning", "lockrate"}) add("addarea", key, K::Flag);
    add("changezoneposattr", "action", K::Integer, 0, 2, relayed, relayed);
    add("changezoneposattr", "zones[].angle", K::Angle);
    add("changezoneposattr", "zones[].rect[]", K::Coordinate, -kPosition, kPosition);
    // Play-list items.
    add("playlistaction", "elearray[].volume", K::Integer, 0, kPercent);
    add("playlistaction", "elearray[].transparency", K::Integer, 0, kPercent);
    add("playlistaction", "elearray[].keepproportion", K::Flag);
    add("playlistaction", "elearray[].playproperties", K::Flag);
    add("playlistaction", "elearray[].propertiesvalue", K::Integer, 0, kIntMax);
}

void RelayValueRules::add(const char *method, const char *path, Kind kind, double lo, double hi, bool relayedBelow,
                          bool relayedAbove)
{
    Rule rule;
    rule.path = QString::fromLatin1(path).split(QLatin1Char('.'));
    rule.kind = kind;
    rule.lo = lo;
    rule.hi = hi;
    rule.relayedBelow = relayedBelow;
    rule.relayedAbove = relayedAbove;
    m_rules[QString::fromLatin1(method)].push_back(rule);
}

bool RelayValueRules::apply(const QString &method, QJsonObject &params, QString *why) const
{
    const auto rules = m_rules.find(method);
    if (rules == m_rules.end()) return true;
    for (const Rule &rule : rules->second) {
        QJsonValue root(params);
        if (!applyRule(rule, 0, root, why)) return false;
        params = root.toObject();
    }
    return true;
}

bool RelayValueRules::applyRule(const Rule &rule, int step, QJsonValue &value, QString *why) const
{
    if (step == rule.path.size()) return applyLeaf(rule, value, why);
    QString key = rule.path.at(step);
    const bool each = key.endsWith(QLatin1String("[]"));
    if (each) key.chop(2);
    QJsonObject object = value.toObject();
    // Absent keys and shapes other than the path are the handlers' to judge.
    if (!value.isObject() || !object.contains(key)) return true;
    QJsonValue child = object.value(key);
    if (each) {
        if (!child.isArray()) return true;
        QJsonArray items = child.toArray();
        for (int i = 0; i < items.size(); ++i) {
            QJsonValue item = items.at(i);
            if (!applyRule(rule, step + 1, item, why)) return false;
            items.replace(i, item);
        }
        child = items;
    } else if (!applyRule(rule, step + 1, child, why)) {
        return false;
    }
    object.insert(key, child);
    value = object;
    return true;
}

bool RelayValueRules::applyLeaf(const Rule &rule, QJsonValue &value, QString *why) const
{
    // Strings are read as the program reads them and leave as decimal text; a JSON
    // number keeps its type (the handlers judge the shape) but not a value out of range.
    if (!value.isString() && !value.isDouble()) return true;
    const bool text = value.isString();
    const auto refused = [&] {
        if (why) *why = QStringLiteral("\"%1\" is out of its range").arg(rule.path.join(QLatin1Char('.')));
        return false;
    };
    const auto integer = [&] {
        if (!text) {
            const double d = value.toDouble();
            return std::isfinite(d) ? std::trunc(std::clamp(d, -9e18, 9e18)) : 0.0;
        }
        bool ok = false;
        const qint64 n = value.toString().toLongLong(&ok, 10);
        return ok ? double(n) : 0.0;
    };
    const auto store = [&](double n) { value = text ? QJsonValue(QString::number(qint64(n))) : QJsonValue(n); };
    switch (rule.kind) {
    case Kind::Integer: {
        const double n = integer();
        // A value the program ignores goes on as it came.
        if ((n < rule.lo && rule.relayedBelow) || (n > rule.hi && rule.relayedAbove)) return true;
        store(std::clamp(n, rule.lo, rule.hi));
        return true;
    }
    case Kind::Flag: {
        const double n = integer();
        if (n < 0 && rule.relayedBelow) return true;
        store(n != 0 ? 1 : 0);
        return true;
    }
    case Kind::Angle: {
        const double degrees = std::fmod(integer(), 360.0);
        store(degrees < 0 ? degrees + 360 : degrees);
        return true;
    }
    case Kind::Coordinate: {
        bool ok = text;
        const double d = text ? value.toString().toDouble(&ok) : value.toDouble();
        if (!ok || !std::isfinite(d)) return refused();
        if (d < rule.lo || d > rule.hi) {
            const double clamped = std::clamp(d, rule.lo, rule.hi);
            value = text ? QJsonValue(QString::number(clamped, 'g', 17)) : QJsonValue(clamped);
        }
        return true;
    }
    case Kind::GuidOrEmpty: {
        const QString guid = value.toString();
        if (text && !guid.isEmpty() && !isGuidText(guid.toStdWString())) return refused();
        return true;
    }
    }
    return true;
}
