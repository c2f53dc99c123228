// The clock's text: date patterns per language, the offset across midnight, the display
// flags, and the lunar calendar with the bounds of its tables.
#include "zvrender/elements/clocktext.h"
#include "zvrender/elements/lunarcalendar.h"
#include "zvrender/elements/timeelementattri.h"
#include "zvrender/foundation/statictables.h"

#include <gtest/gtest.h>

namespace {

// Switches the global engine language for one scope. The destructor puts the earlier value back
// even when an ASSERT leaves the test early, and nested scopes unwind in reverse order, so one
// test may open a second scope while the first still lives.
struct LanguageScope
{
    // The old value is read in the initialiser list, before the body stores the new one; the other
    // way round the destructor would restore the test's own language.
    explicit LanguageScope(int language) : saved(engineLanguage.load()) { engineLanguage.store(language); }
    ~LanguageScope() { engineLanguage.store(saved); }
    int saved;
};

// A record that shows nothing but what a test turns on.
TimeElementAttri bareRecord()
{
    TimeElementAttri r;
    r.m_IsDisplay_0 = r.m_IsDisplay_1 = r.m_IsDisplay_2 = r.m_IsDisplay_3 = false;
    // With this flag on, the parts share one line; off, each part takes a line of its own.
    r.m_IsDisplay_5 = true;
    return r;
}

// A lunar date with the full year and the month counted from 1; leap tells the inserted month from
// the ordinary one of the same number.
struct Lunar
{
    int year, month, day;
    bool leap;
};

// SolarToLunar works in place and counts differently on the way in and out: it takes years since
// 1900 and months from 0, and leaves the full lunar year and a month from 1. So 2024-02-10 goes in
// as 124, 1, 10 and comes back as 2024, 1, 1.
Lunar lunarOf(int year, int month, int day, bool *converted = nullptr)
{
    int y = year - 1900, m = month - 1, d = day;
    bool leap = false;
    const bool ok = SolarToLunar(y, m, d, leap);
    if (converted) *converted = ok;
    return {y, m, d, leap};
}

} // namespace

TEST(LunarCalendar, ConvertsAcrossTheTables)
{
    // The rows sit on both sides of month and year changes. Lunar month 2 of 2023 starts on 20
    // February, its leap twin 30 days later on 22 March, and month 3 another 29 days on, on 20
    // April. Early 1901 still belongs to lunar year 1900.
    const struct
    {
        int year, month, day;
        Lunar lunar;
        const wchar_t *chinese;
    } rows[] = {
        {2024, 2, 10, {2024, 1, 1, false}, L"甲辰[龙]年正月初一"},
        {2023, 3, 22, {2023, 2, 1, true}, L"癸卯[兔]年闰二月初一"},
        {2023, 2, 20, {2023, 2, 1, false}, L"癸卯[兔]年二月初一"},
        {2023, 4, 19, {2023, 2, 29, true}, L"癸卯[兔]年闰二月廿九"},
        {2023, 4, 20, {2023, 3, 1, false}, L"癸卯[兔]年三月初一"},
        {1901, 1, 1, {1900, 11, 11, false}, L"庚子[鼠]年十一月十一"},
        {1901, 2, 18, {1900, 12, 30, false}, L"庚子[鼠]年腊月三十"},
        {1901, 2, 19, {1901, 1, 1, false}, L"辛丑[牛]年正月初一"},
        {2000, 2, 5, {2000, 1, 1, false}, L"庚辰[龙]年正月初一"},
        {2026, 2, 17, {2026, 1, 1, false}, L"丙午[马]年正月初一"},
        {2033, 12, 22, {2033, 11, 1, true}, L"癸丑[牛]年闰十一月初一"},
        {2051, 2, 10, {2050, 12, 29, false}, L"庚午[马]年腊月廿九"},
    };
    LanguageScope chinese(0);
    for (const auto &row : rows) {
        bool converted = false;
        const Lunar lunar = lunarOf(row.year, row.month, row.day, &converted);
        // Fatal, because the lunar fields compared below mean nothing when the conversion failed.
        ASSERT_TRUE(converted) << row.year << "-" << row.month << "-" << row.day;
        EXPECT_EQ(lunar.year, row.lunar.year) << row.year << "-" << row.month << "-" << row.day;
        EXPECT_EQ(lunar.month, row.lunar.month) << row.year << "-" << row.month << "-" << row.day;
        EXPECT_EQ(lunar.day, row.lunar.day) << row.year << "-" << row.month << "-" << row.day;
        EXPECT_EQ(lunar.leap, row.lunar.leap) << row.year << "-" << row.month << "-" << row.day;
        // Unlike SolarToLunar, the text functions take the full solar year and a month from 1.
        // Joined without a separator, the two texts form the whole lunar date.
        EXPECT_EQ(LunarYearText(row.year, row.month, row.day) + LunarMonthDayText(row.year, row.month, row.day),
                  row.chinese);
    }
    EXPECT_EQ(LunarYearDays(1901), 354);
    // 1903 has a leap month, so its 13 months make 383 days against the 354 of the twelve in 1901.
    EXPECT_EQ(LunarYearDays(1903), 383);
    int leapDays = 0;
    // The return value is the length of the ordinary month; that of its leap twin comes back
    // through the last argument.
    EXPECT_EQ(LunarMonthDays(2023, 2, leapDays), 30);
    EXPECT_EQ(leapDays, 29);
}

// Outside 1901-01-01 .. 2051-02-10 nothing is read past the tables: the lunar part is empty.
TEST(LunarCalendar, DatesOutsideTheTablesGiveNoLunarText)
{
    // The first row is one day past the last covered date and 1900-12-31 one day before the first.
    // The far years would give table indexes well out of range, such as 1 - 1900 = -1899.
    const struct
    {
        int year, month, day;
    } outside[] = {{2051, 2, 11}, {2051, 12, 31}, {2100, 1, 1}, {1900, 12, 31}, {1, 1, 1}, {999999, 6, 1},
                   {-5000, 3, 1}};
    for (const auto &row : outside) {
        bool converted = true;
        lunarOf(row.year, row.month, row.day, &converted);
        EXPECT_FALSE(converted) << row.year;
        EXPECT_EQ(LunarYearText(row.year, row.month, row.day), L"") << row.year;
        EXPECT_EQ(LunarMonthDayText(row.year, row.month, row.day), L"") << row.year;
    }
    // The length is 0 for lunar year 1900 as well, although dates in early 1901 do convert into
    // that year.
    EXPECT_EQ(LunarYearDays(1900), 0);
    EXPECT_EQ(LunarYearDays(2051), 0);
    int leapDays = 0;
    EXPECT_EQ(LunarMonthDays(2051, 1, leapDays), 0);
    // Here the year is covered and only the month is out of range.
    EXPECT_EQ(LunarMonthDays(2024, 13, leapDays), 0);

    // A clock moved past the tables by its day offset shows its other parts all the same.
    TimeElementAttri r = bareRecord();
    r.m_IsDisplay_1 = true;
    r.m_IsDisplay_2 = true;
    // 30000 days is about 82 years, which takes the clock from 2026 into 2109. The lunar part is
    // then empty, while the time keeps the space it puts before itself on a single line.
    r.m_date = 30000;
    EXPECT_EQ(clockTextAt(r, ClockTime::of(2026, 12, 15, 9, 5, 3)), L" 09:05:03");
}

TEST(LunarCalendar, VietnameseNames)
{
    LanguageScope vietnamese(4);
    EXPECT_EQ(LunarYearText(2024, 2, 10), L"Năm Giáp Thìn");
    // Twelve years after 2024 the second word of the name comes round again while the first has
    // moved on by two, so the two words must be looked up separately.
    EXPECT_EQ(LunarYearText(2036, 6, 1), L"Năm Bính Thìn");
    EXPECT_EQ(LunarYearText(1901, 3, 1), L"Năm Tân Sửu");
    // In Vietnamese the day comes before the month with no space between them, and the first day
    // takes another word than the twelfth below.
    EXPECT_EQ(LunarMonthDayText(2024, 2, 10), L"Mồng 1Tháng 1");
    EXPECT_EQ(LunarMonthDayText(2023, 3, 22), L"Mồng 1Tháng 2 Nhuận");
    EXPECT_EQ(LunarMonthDayText(2024, 2, 21), L"Ngày 12Tháng 1");
}

TEST(ClockText, DatePatternsPerLanguage)
{
    const ClockTime march5 = ClockTime::of(2026, 3, 5, 14, 7, 9);
    // A year below 10 within its century shows that pattern 1 writes it without a leading zero:
    // 2005 gives 5.
    const ClockTime march2005 = ClockTime::of(2005, 3, 5, 9, 0, 0);
    // Patterns 0 to 2 depend on the language, and language 7 has none for them. The numeric ones
    // from 3 on end at 18; 19 and -1 give an empty pattern and so an empty text.
    const struct
    {
        int language, index;
        ClockTime time;
        const wchar_t *expected;
    } rows[] = {
        {1, 2, march5, L"March 05th"},
        {1, 0, march5, L"March 05,2026"},
        {1, 1, march2005, L"March 05,5"},
        {0, 1, march2005, L"5年03月05日"},
        {0, 0, march5, L"2026年03月05日"},
        {0, 2, march5, L"03月05日"},
        {4, 0, march5, L"05 Tháng ba,2026"},
        {4, 1, march2005, L"Tháng ba 05,5"},
        {4, 2, march5, L"Tháng ba 05"},
        {7, 0, march5, L""},
        {7, 1, march5, L""},
        {7, 2, march5, L""},
        {7, 7, march5, L"2026-03-05"},
        {1, 3, march5, L"2026/03/05"},
        {1, 4, march5, L"03/05/2026"},
        {1, 5, march5, L"03/05/26"},
        {1, 6, march5, L"05/03/2026"},
        {0, 8, march5, L"26-03-05"},
        {0, 9, march5, L"03-05-2026"},
        {0, 10, march5, L"05-03-2026"},
        {0, 11, march5, L"03.05.2026"},
        {0, 12, march5, L"05.03.2026"},
        {0, 13, march5, L"03:05:2026"},
        {0, 14, march5, L"03:05:26"},
        {0, 15, march5, L"05:03:2026"},
        {0, 16, march5, L"2026"},
        {0, 17, march5, L"03"},
        {0, 18, march5, L"05"},
        {0, 19, march5, L""},
        {1, -1, march5, L""},
    };
    for (const auto &row : rows) {
        LanguageScope scope(row.language);
        EXPECT_EQ(FormatDateTime(row.time, DateFormatPattern(row.index)), row.expected)
            << "language " << row.language << " index " << row.index;
    }

    // Week days and the half of the day; an unknown language leaves the names alone.
    const struct
    {
        int language;
        const wchar_t *expected;
    } names[] = {{0, L"星期四 下午"}, {1, L"Thursday PM"}, {4, L"Thứ Năm Chiều"}, {7, L"목요일 오후"},
                 {2, L"%A %P"}};
    for (const auto &row : names) {
        LanguageScope scope(row.language);
        EXPECT_EQ(FormatDateTime(march5, L"%A %P"), row.expected) << row.language;
    }
    LanguageScope english(1);
    // Hour 0 counts as the first half of the day.
    EXPECT_EQ(FormatDateTime(ClockTime::of(2026, 12, 13, 0, 0, 0), L"%A %P"), L"Sunday AM");
}

TEST(ClockText, PartsOnOneLineOrSeveral)
{
    LanguageScope english(1);
    const ClockTime t = ClockTime::of(2026, 12, 15, 9, 5, 3);

    TimeElementAttri single = bareRecord();
    single.m_FixText = L"Now:";
    single.m_DayFmt = 7;
    single.m_IsDisplay_0 = single.m_IsDisplay_2 = true;
    EXPECT_EQ(clockTextAt(single, t), L"Now:2026-12-15 09:05:03");
    // The week day is set apart from what comes before it on the line, as the time is.
    single.m_IsDisplay_3 = true;
    EXPECT_EQ(clockTextAt(single, t), L"Now:2026-12-15 09:05:03 Tuesday");
    single.m_IsDisplay_2 = false;
    EXPECT_EQ(clockTextAt(single, t), L"Now:2026-12-15 Tuesday");
    // With nothing before it, the week day gets no leading space, whereas the time on a single
    // line has one even when it stands first.
    single.m_FixText = L"";
    single.m_IsDisplay_0 = false;
    EXPECT_EQ(clockTextAt(single, t), L"Tuesday");

    TimeElementAttri lines = bareRecord();
    lines.m_IsDisplay_5 = false;
    lines.m_IsDisplay_2 = lines.m_IsDisplay_3 = true;
    EXPECT_EQ(clockTextAt(lines, t), L"09:05:03\nTuesday");

    lines.m_FixText = L"Doors";
    EXPECT_EQ(clockTextAt(lines, t), L"Doors\n09:05:03\nTuesday");

    // An empty date pattern still takes its line.
    TimeElementAttri emptyDate = bareRecord();
    emptyDate.m_IsDisplay_5 = false;
    emptyDate.m_IsDisplay_0 = emptyDate.m_IsDisplay_2 = true;
    emptyDate.m_DayFmt = 42;
    EXPECT_EQ(clockTextAt(emptyDate, t), L"\n09:05:03");

    // Every part: date, lunar, time, week, in that order.
    LanguageScope chinese(0);
    TimeElementAttri all = bareRecord();
    all.m_IsDisplay_0 = all.m_IsDisplay_1 = all.m_IsDisplay_2 = all.m_IsDisplay_3 = true;
    // The lunar part follows the date directly; only the time and the week day are set apart by a
    // space.
    EXPECT_EQ(clockTextAt(all, ClockTime::of(2024, 2, 10, 0, 0, 1)),
              L"2024年02月10日甲辰[龙]年正月初一 00:00:01 星期六");
    EXPECT_EQ(clockTextAt(bareRecord(), t), L"");
}

TEST(ClockText, OffsetsCrossMidnightBothWays)
{
    LanguageScope english(1);
    const struct
    {
        ClockTime local;
        // Direction 0 adds the offset and 1 subtracts it. Each part may itself be negative, so
        // direction 0 with -10 seconds and direction 1 with 10 both take 00:00:05 back to 23:59:55
        // of the day before.
        int direction, days, hours, minutes, seconds;
        const wchar_t *expected;
    } rows[] = {
        {ClockTime::of(2026, 12, 15, 23, 30, 0), 0, 1, 0, 0, 0, L"2026-12-16 23:30:00"},
        {ClockTime::of(2026, 12, 15, 23, 30, 0), 1, 1, 0, 0, 0, L"2026-12-14 23:30:00"},
        {ClockTime::of(2026, 12, 31, 23, 30, 0), 0, 0, 0, 45, 0, L"2027-01-01 00:15:00"},
        {ClockTime::of(2027, 1, 1, 0, 15, 0), 1, 0, 0, 45, 0, L"2026-12-31 23:30:00"},
        {ClockTime::of(2024, 2, 28, 22, 0, 0), 0, 0, 3, 0, 0, L"2024-02-29 01:00:00"},
        {ClockTime::of(2024, 3, 1, 0, 0, 5), 0, 0, 0, 0, -10, L"2024-02-29 23:59:55"},
        {ClockTime::of(2024, 3, 1, 0, 0, 5), 1, 0, 0, 0, 10, L"2024-02-29 23:59:55"},
        {ClockTime::of(2026, 6, 1, 12, 0, 0), 0, 0, -13, 0, 0, L"2026-05-31 23:00:00"},
        {ClockTime::of(2026, 6, 1, 12, 0, 0), 0, 365, 0, 0, 0, L"2027-06-01 12:00:00"},
    };
    for (const auto &row : rows) {
        TimeElementAttri r = bareRecord();
        r.m_DayFmt = 7;
        r.m_IsDisplay_0 = r.m_IsDisplay_2 = true;
        r.m_positiveTE = row.direction;
        r.m_date = row.days;
        r.m_hours = row.hours;
        r.m_minutes = row.minutes;
        r.m_seconds = row.seconds;
        EXPECT_EQ(clockTextAt(r, row.local), row.expected);
    }
    // Extreme offsets stay arithmetic, never overflow.
    TimeElementAttri far = bareRecord();
    far.m_IsDisplay_2 = true;
    // This many days is about 1.9e14 seconds, far beyond 32 bits. Only the length is checked: a
    // space and the eight characters of a well-formed time.
    far.m_date = 2147483647;
    far.m_hours = 2147483647;
    EXPECT_EQ(clockTextAt(far, ClockTime::of(2026, 1, 1, 0, 0, 0)).size(), 9u);
}

TEST(ClockText, MeasuresLinesInTheRecordFont)
{
    TimeElementAttri r = bareRecord();
    r.m_nFont = L"DejaVu Sans";
    r.m_nFontSize = 40;
    r.m_bBold = r.m_bItalic = r.m_bUnderline = false;
    // The empty text's sizes start at 1, so the zeros expected below must have been written by the
    // call.
    int oneWidth = 0, oneHeight = 0, twoWidth = 0, twoHeight = 0, emptyWidth = 1, emptyHeight = 1;
    measureClockText(r, L"09:05:03", oneWidth, oneHeight);
    measureClockText(r, L"09:05:03\nTuesday", twoWidth, twoHeight);
    measureClockText(r, L"", emptyWidth, emptyHeight);
    EXPECT_GT(oneWidth, 100);
    EXPECT_GE(oneHeight, 40);
    EXPECT_GE(twoWidth, oneWidth);
    // Two lines need twice the height of one, with a pixel left for rounding.
    EXPECT_GE(twoHeight, 2 * oneHeight - 1);
    EXPECT_EQ(emptyWidth, 0);
    EXPECT_EQ(emptyHeight, 0);

    int width = 0, height = 0;
    r.m_IsDisplay_2 = true;
    // This call reads the real clock, so only the length of the text can be foretold, not its
    // digits.
    const std::wstring text = MakeClockText(r, width, height);
    EXPECT_EQ(text.size(), 9u) << "the time now, with its leading space";
    EXPECT_GT(width, 100);
}
