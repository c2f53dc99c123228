/*
 * Converts Gregorian dates to Chinese lunar dates and writes them as Chinese or Vietnamese text. A
 * date becomes a count of days from 1901-01-01, and SolarToLunar takes lunar years, then months,
 * off that count until the rest falls inside one month. The lengths it takes off come from two
 * tables, one of month lengths and one of leap months, which must agree with each other and cover
 * the same years. The text functions go through lunarOf, which bridges the different ways of
 * counting years and months, and return an empty text when the conversion fails. The tables are
 * constant, so the conversion keeps no state between calls.
 */
#include "elements/lunarcalendar.h"

#include "foundation/statictables.h"

#include <cstdint>

namespace {

constexpr int kFirstYear = 1901;
constexpr int kYears = 150;

// Per lunar year from 1901: the n-th month in calendar order, a leap month in its place
// after the month it repeats, has 30 days when bit 15 - n is set, else 29.
const uint16_t kMonthLengths[kYears] = {
    0x4AE0, 0xA570, 0x5268, 0xD260, 0xD950, 0x6AA8, 0x56A0, 0x9AD0, 0x4AE8, 0x4AE0, // 1901
    0xA4D8, 0xA4D0, 0xD250, 0xD528, 0xB540, 0xD6A0, 0x96D0, 0x95B0, 0x49B8, 0x4970, // 1911
    0xA4B0, 0xB258, 0x6A50, 0x6D40, 0xADA8, 0x2B60, 0x9570, 0x4978, 0x4970, 0x64B0, // 1921
    0xD4A0, 0xEA50, 0x6B48, 0x5AD0, 0x2B60, 0x9370, 0x92E0, 0xC968, 0xC950, 0xD4A0, // 1931
    0xDA50, 0xB550, 0x56A0, 0xAAD8, 0x25D0, 0x92D0, 0xC958, 0xA950, 0xB4A8, 0x6CA0, // 1941
    0xB550, 0x55A8, 0x4DA0, 0xA5D0, 0x52B8, 0x52D0, 0xA950, 0xE950, 0x6AA0, 0xAD50, // 1951
    0xAB50, 0x4B60, 0xA570, 0xA570, 0x5260, 0xE930, 0xD950, 0x5AA8, 0x56A0, 0x96D0, // 1961
    0x4AE8, 0x4AD0, 0xA4D0, 0xD268, 0xD250, 0xD528, 0xB540, 0xB5A0, 0x96D0, 0x95B0, // 1971
    0x49B0, 0xA4B8, 0xA4B0, 0xB258, 0x6A50, 0x6D40, 0xADA0, 0xAB60, 0x9570, 0x4978, // 1981
    0x4970, 0x64B0, 0x6A50, 0xEA50, 0x6B28, 0x55C0, 0xAB60, 0x9368, 0x92E0, 0xC960, // 1991
    0xD4A8, 0xD4A0, 0xDA50, 0x5AA8, 0x56A0, 0xAAD8, 0x25D0, 0x92D0, 0xC958, 0xA950, // 2001
    0xB4A0, 0xB550, 0xAD50, 0x55A8, 0x4BA0, 0xA5B0, 0x52B8, 0x52B0, 0xA930, 0x74A8, // 2011
    0x6AA0, 0xAD50, 0x4DA8, 0x4B60, 0xA570, 0xA4E0, 0xD260, 0xE930, 0xD530, 0x5AA0, // 2021
    0x6B50, 0x96D0, 0x4AE8, 0x4AD0, 0xA4D0, 0xD258, 0xD250, 0xD520, 0xDAA0, 0xB5A0, // 2031
    0x56D0, 0x4AD8, 0x49B0, 0xA4B8, 0xA4B0, 0xAA50, 0xB528, 0x6D20, 0xADA0, 0x55B0, // 2041
};

// The month a leap month repeats (0: none), one nibble a year, the earlier year high.
const uint8_t kLeapMonths[kYears / 2] = {
    0x00, 0x50, 0x04, 0x00, 0x20, 0x60, 0x05, 0x00, 0x20, 0x70, // 1901
    0x05, 0x00, 0x40, 0x02, 0x06, 0x00, 0x50, 0x03, 0x07, 0x00, // 1921
    0x60, 0x04, 0x00, 0x20, 0x70, 0x05, 0x00, 0x30, 0x80, 0x06, // 1941
    0x00, 0x40, 0x03, 0x07, 0x00, 0x50, 0x04, 0x08, 0x00, 0x60, // 1961
    0x04, 0x0A, 0x00, 0x60, 0x05, 0x00, 0x30, 0x80, 0x05, 0x00, // 1981
    0x40, 0x02, 0x07, 0x00, 0x50, 0x04, 0x09, 0x00, 0x60, 0x04, // 2001
    0x00, 0x20, 0x60, 0x05, 0x00, 0x30, 0xB0, 0x06, 0x00, 0x50, // 2021
    0x02, 0x07, 0x00, 0x50, 0x03, // 2041
};

// Days of a common year before each month. The leap day is left out here because leapDaysBefore
// adds it from March on.
const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Both tables are indexed without a further check, so a year has to pass this test before
// leapMonthOf or kMonthLengths is used.
bool inTables(int lunarYear) { return lunarYear >= kFirstYear && lunarYear < kFirstYear + kYears; }

int leapMonthOf(int lunarYear)
{
    // 1906 has offset 5, so it shares byte 2 (0x04) with 1905. Being odd it takes the low nibble,
    // 4: a second fourth month follows the fourth.
    const int offset = lunarYear - kFirstYear;
    const uint8_t pair = kLeapMonths[offset / 2];
    return offset % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Leap days from 0001-01-01 up to the given date, February 29 counted after February.
long long leapDaysBefore(int year, int month)
{
    // Only finished years count here; the current year adds its own leap day below. For March
    // 1904, 1903 gives 475 - 19 + 4 = 460, and the leap year makes it 461.
    const long long y = year - 1;
    long long days = y / 4 - y / 100 + y / 400;
    if (month > 2 && isLeapYear(year)) ++days;
    return days;
}

const wchar_t *const kStems[10] = {L"甲", L"乙", L"丙", L"丁", L"戊", L"己", L"庚", L"辛", L"壬", L"癸"};
const wchar_t *const kBranches[12] = {L"子", L"丑", L"寅", L"卯", L"辰", L"巳", L"午", L"未", L"申", L"酉", L"戌", L"亥"};
const wchar_t *const kAnimals[12] = {L"鼠", L"牛", L"虎", L"兔", L"龙", L"蛇", L"马", L"羊", L"猴", L"鸡", L"狗", L"猪"};
const wchar_t *const kStemsVi[10] = {L"Giáp", L"Ất",  L"Bính", L"Đinh", L"Mậu",
                                     L"Kỷ",   L"Canh", L"Tân", L"Nhâm", L"Quý"};
const wchar_t *const kBranchesVi[12] = {L"Tý",  L"Sửu", L"Dần",  L"Mão",  L"Thìn", L"Tỵ",
                                        L"Ngọ", L"Mùi", L"Thân", L"Dậu", L"Tuất", L"Hợi"};
const wchar_t *const kMonths[12] = {L"正月", L"二月", L"三月", L"四月", L"五月",   L"六月",
                                    L"七月", L"八月", L"九月", L"十月", L"十一月", L"腊月"};
const wchar_t *const kDays[30] = {L"初一", L"初二", L"初三", L"初四", L"初五", L"初六", L"初七", L"初八",
                                  L"初九", L"初十", L"十一", L"十二", L"十三", L"十四", L"十五", L"十六",
                                  L"十七", L"十八", L"十九", L"二十", L"廿一", L"廿二", L"廿三", L"廿四",
                                  L"廿五", L"廿六", L"廿七", L"廿八", L"廿九", L"三十"};

// The remainder is never negative for a positive divisor, so it can index a name table:
// floorMod(-1, 10) is 9, where % alone gives -1.
int floorMod(int value, int divisor) { return ((value % divisor) + divisor) % divisor; }

bool lunarOf(int year, int month, int day, int &lunarYear, int &lunarMonth, int &lunarDay, bool &leap)
{
    // SolarToLunar overwrites its arguments and counts years from 1900 and months from 0, so it
    // works on shifted copies. What comes back is a full year and a month from 1, which need no
    // shift.
    int y = year - 1900, m = month - 1, d = day;
    if (!SolarToLunar(y, m, d, leap)) return false;
    lunarYear = y;
    lunarMonth = m;
    lunarDay = d;
    return true;
}

} // namespace

long long DaysBetween(int year, int month, int day, int fromYear, int fromMonth, int fromDay)
{
    // The serial numbers have no meaning alone, only their difference has. 1901-02-19 against
    // 1901-01-01 gives (31 + 19) - (0 + 1) = 49, as the leap days cancel out.
    const auto serial = [](int y, int m, int d) {
        return (long long)y * 365 + kDaysBeforeMonth[(m - 1) % 12] + d + leapDaysBefore(y, m);
    };
    return serial(year, month, day) - serial(fromYear, fromMonth, fromDay);
}

int LunarMonthDays(int lunarYear, int month, int &leapDays)
{
    leapDays = 0;
    if (!inTables(lunarYear) || month < 1 || month > 12) return 0;
    const uint16_t word = kMonthLengths[lunarYear - kFirstYear];
    const int leapMonth = leapMonthOf(lunarYear);
    // Months after the leap month sit one place later in the word. In 1906 (0x6AA8, leap month 4)
    // month 4 is at position 3 with 29 days, its repeat at position 4 with 30, and month 5 at
    // position 5 with 29.
    const int position = (leapMonth != 0 && leapMonth < month) ? month : month - 1;
    if (leapMonth == month) leapDays = (word >> (15 - month)) & 1 ? 30 : 29;
    return (word >> (15 - position)) & 1 ? 30 : 29;
}

int LunarYearDays(int lunarYear)
{
    if (!inTables(lunarYear)) return 0;
    int days = 0;
    for (int month = 1; month <= 12; ++month) {
        int leapDays = 0;
        // The leap month's days come back separately and have to be added, or a leap year would
        // end a month early. 1901 has no leap month and six long months: 12 x 29 + 6 = 354.
        days += LunarMonthDays(lunarYear, month, leapDays);
        days += leapDays;
    }
    return days;
}

bool SolarToLunar(int &year, int &month, int &day, bool &leap)
{
    if (month < 0 || month > 11 || day < 1 || day > 31) return false;
    // Widened before the addition, so that an extreme year cannot overflow an int before the range
    // check.
    const long long gregorianYear = 1900LL + year;
    if (gregorianYear < kFirstYear || gregorianYear > 2051) return false;
    long long n = DaysBetween(int(gregorianYear), month + 1, day, kFirstYear, 1, 1);
    if (n < 0) return false;
    if (n < 49) {
        // Before 1901-02-19: the end of lunar year 1900.
        year = 1900;
        // Day 0 is the 11th of month 11, which ends on its 29th at n = 18. Month 12 runs from n =
        // 19 to n = 48, its 30th day.
        month = n < 19 ? 11 : 12;
        day = int(n < 19 ? n + 11 : n - 18);
        leap = false;
        return true;
    }
    // From here n counts from 1901-02-19, the first day of lunar year 1901.
    n -= 49;
    // The range test has to come first in the loop: LunarYearDays gives 0 past the tables, and n
    // >= 0 would then hold for every further year.
    int lunarYear = kFirstYear;
    while (inTables(lunarYear) && n >= LunarYearDays(lunarYear)) n -= LunarYearDays(lunarYear++);
    if (!inTables(lunarYear)) return false;
    bool inLeap = false;
    int lunarMonth = 1;
    for (; lunarMonth <= 12; ++lunarMonth) {
        int leapDays = 0;
        const int days = LunarMonthDays(lunarYear, lunarMonth, leapDays);
        if (n < days) break;
        n -= days;
        if (leapDays > 0) {
            // The leap month comes straight after the month it repeats. For 1906-05-23, n is 118
            // within the lunar year; months 1 to 4 take 29 + 30 + 30 + 29 = 118, and the remaining
            // 0 is day 1 of leap month 4.
            if (n < leapDays) {
                inLeap = true;
                break;
            }
            n -= leapDays;
        }
    }
    if (lunarMonth > 12) return false; // cannot happen with consistent tables
    year = lunarYear;
    month = lunarMonth;
    day = int(n) + 1;
    leap = inLeap;
    return true;
}

std::wstring LunarYearText(int year, int month, int day)
{
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    if (!lunarOf(year, month, day, lunarYear, lunarMonth, lunarDay, leap)) return std::wstring();
    // Year 4 starts both cycles. 2024 gives 2020, which is stem 0 and branch 4, so 甲辰 with the
    // animal 龙. The lunar year counts, so a January date can still carry the previous year's name.
    const int stem = floorMod(lunarYear - 4, 10);
    const int branch = floorMod(lunarYear - 4, 12);
    if (engineLanguage.load() == 4) return std::wstring(L"Năm ") + kStemsVi[stem] + L" " + kBranchesVi[branch];
    return std::wstring(kStems[stem]) + kBranches[branch] + L"[" + kAnimals[branch] + L"]年";
}

std::wstring LunarMonthDayText(int year, int month, int day)
{
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    if (!lunarOf(year, month, day, lunarYear, lunarMonth, lunarDay, leap)) return std::wstring();
    if (engineLanguage.load() == 4) {
        // Days 1 to 10 take a different word in Vietnamese from the later ones.
        const std::wstring dayName =
            (lunarDay <= 10 ? L"Mồng " : L"Ngày ") + std::to_wstring(lunarDay);
        std::wstring monthName = L"Tháng " + std::to_wstring(lunarMonth);
        if (leap) monthName += L" Nhuận";
        return dayName + monthName;
    }
    return std::wstring(leap ? L"闰" : L"") + kMonths[lunarMonth - 1] + kDays[lunarDay - 1];
}
