#pragma once

#include <string>

// The Chinese lunar calendar for the Gregorian dates 1901-01-01 to 2051-02-10 (the end of
// lunar year 2050), from tables of month lengths and leap months. Outside that range
// nothing is converted: the texts are empty.

// Days from the second Gregorian date to the first (months 1 to 12).
long long DaysBetween(int year, int month, int day, int fromYear, int fromMonth, int fromDay);
// Days in a lunar year 1901 to 2050, its leap month included; 0 outside the tables.
int LunarYearDays(int lunarYear);
// Days of a month (1 to 12) of a lunar year 1901 to 2050; leapDays receives the days of
// the leap month that follows it, 0 when none does.
int LunarMonthDays(int lunarYear, int month, int &leapDays);

// In: the Gregorian year minus 1900, the month 0 to 11 and the day. Out: the lunar year,
// month 1 to 12 and day 1 to 30, and whether the day lies in a leap month. False, with
// the arguments untouched, for a date outside the tables.
bool SolarToLunar(int &year, int &month, int &day, bool &leap);

// The lunar year's name by stem, branch and animal ("甲辰[龙]年"; "Năm Giáp Thìn" in
// Vietnamese) for a Gregorian date; empty outside the tables.
std::wstring LunarYearText(int year, int month, int day);
// The lunar month and day ("正月初一", "闰二月初一"; "Mồng 1Tháng 1"); empty outside.
std::wstring LunarMonthDayText(int year, int month, int day);
