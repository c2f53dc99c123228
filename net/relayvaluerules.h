#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

// The ranges of a command's values, checked before the command is relayed or applied.
// A value out of its range is clamped where the program's own handler clamps or
// saturates it, and goes on as it came where the program ignores it (and relays it), so
// that every controller hears what the program does rather than what one sender wrote.
// Text is read as the program reads it (decimal; anything else reads as 0) and leaves as
// decimal text; a JSON number stays a number; other shapes are the handlers' to judge.
class RelayValueRules
{
public:
    RelayValueRules();

    // Checks and normalises the params of the lower-case method. False when the command
    // is to be refused; `why` then names the value.
    bool apply(const QString &method, QJsonObject &params, QString *why) const;

private:
    enum class Kind
    {
        Integer,    // lo..hi, each end clamped or relayed as it came
        Flag,       // "1" when not 0, else "0"; below 0 relayed as it came where so marked
        Angle,      // whole degrees, brought into 0..359
        Coordinate, // a finite number within -lo..hi, clamped
        GuidOrEmpty,
    };
    struct Rule
    {
        QStringList path; // keys; a key ending in "[]" walks every element of that array
        Kind kind = Kind::Integer;
        double lo = 0;
        double hi = 0;
        bool relayedBelow = false;
        bool relayedAbove = false;
    };

    void add(const char *method, const char *path, Kind kind, double lo = 0, double hi = 0, bool relayedBelow = false,
             bool relayedAbove = false);
    bool applyRule(const Rule &rule, int step, QJsonValue &value, QString *why) const;
    bool applyLeaf(const Rule &rule, QJsonValue &value, QString *why) const;

    std::unordered_map<QString, std::vector<Rule>> m_rules;
};
