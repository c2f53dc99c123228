#pragma once

#include <string>

class TimeElementAttri;

// A local date and time of day, whole seconds. weekday: 0 Monday to 6 Sunday.
struct ClockTime
{
    long long year = 1970;
    int month = 1; // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 3;

    // The local time now, by the system's wall clock. Throws std::runtime_error when
    // there is none.
    static ClockTime now();
    // The local time at that many seconds since 1970-01-01 00:00 UTC; throws as now().
    static ClockTime atUnixSeconds(long long unixSeconds);
    // The date and time of day, without a time zone.
    static ClockTime of(long long year, int month, int day, int hour, int minute, int second);
    // Moved by that many seconds, across midnight and month ends as a calendar does.
    ClockTime shifted(long long seconds) const;
};

// The date pattern of a format index 0 to 18 in the current language; empty otherwise.
std::wstring DateFormatPattern(int index);
// Replaces %Y %y, %m %d %H %M %S and the names %B %A %P; other text stays.
std::wstring FormatDateTime(const ClockTime &time, const std::wstring &pattern);
// The time a clock shows: local plus its offset, or minus it when m_positiveTE is not 0.
ClockTime clockShownTime(const TimeElementAttri &record, const ClockTime &local);
// The clock's text for that local time, not measured.
std::wstring clockTextAt(const TimeElementAttri &record, const ClockTime &local);
// Measures a clock text in the record's font, rounded up; line feeds make lines.
void measureClockText(const TimeElementAttri &record, const std::wstring &text, int &width, int &height);
// The clock's text for the local time now, and its size in pixels.
std::wstring MakeClockText(const TimeElementAttri &record, int &width, int &height);
