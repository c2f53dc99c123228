#pragma once

#include <QString>

#include <functional>

// The office words "ms" and "wps" both mean LibreOffice here. A job keeps its second
// attempt under the other word, since a first start of the suite can fail on a busy
// machine, but not after a time-out: that would only double the wait.
class SuiteFallback
{
public:
    // attempt(officeWord, timedOut) returns what it made (0: nothing) and says
    // whether it was stopped by the time limit.
    using Attempt = std::function<int(const QString &officeWord, bool &timedOut)>;

    // Logs "<kind>: fallback comType=<word>" before the second attempt.
    static int run(const QString &kind, const QString &officeWord, const Attempt &attempt);
    static QString otherWord(const QString &officeWord);
};
