/*
 * Turns a moment and a clock's settings into the text the clock shows, and measures that text.
 * MakeClockText takes the local time from ClockTime::now, clockShownTime shifts it by the record's
 * offset, clockTextAt joins the parts switched on, and measureClockText sizes the result. Shifts
 * run on day numbers, with the weekday derived anew from each date. Patterns and names follow
 * engineLanguage, which is read at every formatting call.
 */
#include "elements/clocktext.h"

#include "elements/lunarcalendar.h"
#include "elements/timeelementattri.h"
#include "foundation/statictables.h"
#include "foundation/wallclock.h"
#include "imaging/gdiptextcanvas.h"

#include <climits>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(long long y, int m, int d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 1970-01-01 becomes year 1969, with era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // (153 * month + 2) / 5 is the number of days before a month counted from March: 0 for March,
    // 31 for April, 61 for May.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long &y, int &m, int &d)
{
    z += 719468;
    // Division truncates toward zero, so negative values are first lowered by 146096 to land in
    // the era below.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: doe 146096 gives year 399, where it would otherwise give 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Rounds down where plain division rounds toward zero: -1 / 86400 is 0, but floorDiv gives -1, the
// previous day.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Months start with January and weekdays with Monday, matching month - 1 and ClockTime::weekday as
// indexes; halves holds morning, then afternoon.
struct Names
{
    const wchar_t *months[12];
    const wchar_t *weekdays[7];
    const wchar_t *halves[2];
};

const Names kChinese = {{L"一月", L"二月", L"三月", L"四月", L"五月", L"六月", L"七月", L"八月", L"九月", L"十月",
                         L"十一月", L"十二月"},
                        {L"星期一", L"星期二", L"星期三", L"星期四", L"星期五", L"星期六", L"星期日"},
                        {L"上午", L"下午"}};
const Names kEnglish = {{L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August",
                         L"September", L"October", L"November", L"December"},
                        {L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday", L"Sunday"},
                        {L"AM", L"PM"}};
const Names kVietnamese = {{L"Tháng một", L"Tháng hai", L"Tháng ba", L"Tháng tư", L"Tháng năm", L"Tháng sáu",
                            L"Tháng bảy", L"Tháng tám", L"Tháng chín", L"Tháng mười", L"Tháng mười một",
                            L"Tháng mười hai"},
                           {L"Thứ Hai", L"Thứ Ba", L"Thứ Tư", L"Thứ Năm", L"Thứ Sáu", L"Thứ Bảy", L"Chủ Nhật"},
                           {L"Sáng", L"Chiều"}};
const Names kKorean = {{L"1월", L"2월", L"3월", L"4월", L"5월", L"6월", L"7월", L"8월", L"9월", L"10월", L"11월",
                        L"12월"},
                       {L"월요일", L"화요일", L"수요일", L"목요일", L"금요일", L"토요일", L"일요일"},
                       {L"오전", L"오후"}};

// Null for a language without a table; FormatDateTime then replaces no name codes.
const Names *namesOf(int language)
{
    switch (language) {
    case 0: return &kChinese;
    case 1: return &kEnglish;
    case 4: return &kVietnamese;
    case 7: return &kKorean;
    default: return nullptr;
    }
}

// The search resumes behind the inserted text, so a replacement containing the searched text
// cannot loop. The searched text must not be empty.
void replaceAll(std::wstring &text, const std::wstring &from, const std::wstring &to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::wstring twoDigits(int value)
{
    std::wstring text = std::to_wstring(value);
    return text.size() < 2 ? L"0" + text : text;
}

// Clamps before narrowing, so a very large year cannot wrap around in the conversion to int.
int lunarYearArgument(long long year) { return int(std::max<long long>(INT_MIN / 2, std::min<long long>(year, INT_MAX / 2))); }

} // namespace

ClockTime ClockTime::now()
{
    return atUnixSeconds(floorDiv(WallClock::system()->nowUs(), 1000000));
}

ClockTime ClockTime::atUnixSeconds(long long unixSeconds)
{
    const std::time_t seconds = std::time_t(unixSeconds);
    // -1 is the C library's failure value for time_t, so it is refused like a failed conversion.
    std::tm local{};
    if (seconds == std::time_t(-1) || !localtime_r(&seconds, &local))
        throw std::runtime_error("could not convert calendar time to local time");
    // tm_year counts from 1900 and tm_mon from 0. tm_sec can be 60 in a leap second, which is
    // shown as 59.
    return of(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
              std::min(local.tm_sec, 59));
}

// Computes the weekday itself, 0 for Monday: day 0 gives 3, Thursday. The second modulo keeps
// dates before 1970 within 0 to 6. The fields are taken as they come, without a range check.
ClockTime ClockTime::of(long long year, int month, int day, int hour, int minute, int second)
{
    ClockTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    // 1970-01-01 was a Thursday.
    time.weekday = int(((daysFromCivil(year, month, day) + 3) % 7 + 7) % 7);
    return time;
}

// Works on the calendar fields alone, so daylight saving changes play no part. 23:30:00 plus 3600
// seconds makes a total of 88200: one day is carried and 1800 seconds remain, 00:30:00 on the next
// date.
ClockTime ClockTime::shifted(long long seconds) const
{
    const long long total = hour * 3600LL + minute * 60LL + second + seconds;
    const long long days = daysFromCivil(year, month, day) + floorDiv(total, 86400);
    const long long ofDay = total - floorDiv(total, 86400) * 86400;
    long long y = 0;
    int m = 1, d = 1;
    civilFromDays(days, y, m, d);
    return of(y, m, d, int(ofDay / 3600), int(ofDay / 60 % 60), int(ofDay % 60));
}

// Styles 0 to 2 depend on the language, 3 to 18 are shared, and any other index gives an empty
// pattern, hence no date. Style 4, for example, is shared[1], "%m/%d/%Y".
std::wstring DateFormatPattern(int index)
{
    static const wchar_t *const shared[16] = {L"%Y/%m/%d", L"%m/%d/%Y", L"%m/%d/%y", L"%d/%m/%Y",
                                              L"%Y-%m-%d", L"%y-%m-%d", L"%m-%d-%Y", L"%d-%m-%Y",
                                              L"%m.%d.%Y", L"%d.%m.%Y", L"%m:%d:%Y", L"%m:%d:%y",
                                              L"%d:%m:%Y", L"%Y",       L"%m",       L"%d"};
    if (index >= 3 && index <= 18) return shared[index - 3];
    if (index < 0 || index > 2) return std::wstring();
    switch (engineLanguage.load()) {
    case 1: {
        static const wchar_t *const english[3] = {L"%B %d,%Y", L"%B %d,%y", L"%B %dth"};
        return english[index];
    }
    case 4: {
        static const wchar_t *const vietnamese[3] = {L"%d %B,%Y", L"%B %d,%y", L"%B %d"};
        return vietnamese[index];
    }
    case 7: {
        // Korean has no worded date styles: a clock set to one shows no date.
        static const wchar_t *const korean[3] = {L"", L"", L""};
        return korean[index];
    }
    // Every language other than 1, 4 and 7 takes the Chinese patterns.
    default: {
        static const wchar_t *const chinese[3] = {L"%Y年%m月%d日", L"%y年%m月%d日", L"%m月%d日"};
        return chinese[index];
    }
    }
}

// Replaces one code after another over the whole text. Case matters: %m is the month, %M the
// minute. The inserted numbers and names contain no percent sign, so a later step cannot change
// them.
std::wstring FormatDateTime(const ClockTime &time, const std::wstring &pattern)
{
    std::wstring text = pattern;
    replaceAll(text, L"%Y", std::to_wstring(time.year));
    replaceAll(text, L"%y", std::to_wstring((time.year % 100 + 100) % 100));
    replaceAll(text, L"%m", twoDigits(time.month));
    replaceAll(text, L"%d", twoDigits(time.day));
    replaceAll(text, L"%H", twoDigits(time.hour));
    replaceAll(text, L"%M", twoDigits(time.minute));
    replaceAll(text, L"%S", twoDigits(time.second));
    if (const Names *names = namesOf(engineLanguage.load())) {
        replaceAll(text, L"%B", names->months[(time.month - 1) % 12]);
        replaceAll(text, L"%A", names->weekdays[time.weekday % 7]);
        replaceAll(text, L"%P", names->halves[time.hour < 12 ? 0 : 1]);
    }
    return text;
}

// An m_positiveTE of 0 adds the offset; any other value subtracts it. m_date 1 and m_hours 2 with
// no minutes or seconds make 26 * 3600 = 93600 seconds.
ClockTime clockShownTime(const TimeElementAttri &record, const ClockTime &local)
{
    const long long offset = (record.m_date * 24LL + record.m_hours) * 3600LL + record.m_minutes * 60LL +
                             static_cast<long long>(record.m_seconds);
    return local.shifted(record.m_positiveTE == 0 ? offset : -offset);
}

std::wstring clockTextAt(const TimeElementAttri &record, const ClockTime &local)
{
    const ClockTime t = clockShownTime(record, local);
    const bool singleLine = record.m_IsDisplay_5;
    const int year = lunarYearArgument(t.year);
    // The order here is the display order and must match the shown flags below: date, lunar date,
    // time, weekday. On one line the time brings its own leading space.
    const std::wstring parts[4] = {
        FormatDateTime(t, DateFormatPattern(record.m_DayFmt)),
        LunarYearText(year, t.month, t.day) + LunarMonthDayText(year, t.month, t.day),
        FormatDateTime(t, singleLine ? L" %H:%M:%S" : L"%H:%M:%S"),
        FormatDateTime(t, L"%A"),
    };
    const bool shown[4] = {record.m_IsDisplay_0, record.m_IsDisplay_1, record.m_IsDisplay_2, record.m_IsDisplay_3};
    std::wstring text = record.m_FixText;
    // Keeps a line break from opening the text when there is no fixed text; a break is added only
    // between parts.
    bool lineBefore = !record.m_FixText.empty();
    for (int i = 0; i < 4; ++i) {
        if (!shown[i]) continue;
        if (!singleLine && lineBefore) text += L'\n';
        // On one line the week day follows the time (or date) with a space, as the time
        // follows the date: "20:11:51 Sunday", not "20:11:51Sunday".
        if (singleLine && i == 3 && !text.empty() && text.back() != L' ') text += L' ';
        text += parts[i];
        lineBefore = true;
    }
    return text;
}

void measureClockText(const TimeElementAttri &record, const std::wstring &text, int &width, int &height)
{
    const std::unique_ptr<GdipTextCanvas> canvas = GdipTextCanvas::makeDefault();
    // The font has to be set before measuring, as the size depends on it. The canvas serves this
    // one measurement only.
    canvas->setFont(record.m_nFont, record.m_nFontSize, record.m_bBold, record.m_bItalic, record.m_bUnderline);
    canvas->measureTextBlock(text, width, height);
}

// Reads the clock once, so the returned text and the measured size belong to the same moment.
std::wstring MakeClockText(const TimeElementAttri &record, int &width, int &height)
{
    const std::wstring text = clockTextAt(record, ClockTime::now());
    measureClockText(record, text, width, height);
    return text;
}
