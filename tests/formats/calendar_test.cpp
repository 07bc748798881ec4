/*
 * Tests the civil calendar helpers: leap years, date validity and day-of-year, the date a case
 * number falls on, and the parsing of start date and start time texts. Each case table is run
 * through the functions and compared with expected values. Parsed start dates feed straight into
 * dateAtCase.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formats/calendar.h"

using namespace qv;

TEST(Calendar, LeapYearsAndDaysOfTheYear) {
  struct Case {
    int year, month, day, dayOfYear;
  } cases[] = {
      {2024, 1, 1, 1},   {2024, 2, 29, 60},  {2024, 3, 1, 61},  {2023, 3, 1, 60},
      {2024, 12, 31, 366}, {2023, 12, 31, 365}, {2000, 3, 1, 61},  {1900, 3, 1, 60},
      {2100, 3, 1, 60},  {1996, 7, 4, 186},
  };
  for (const Case& c : cases) {
    const CivilDate d{c.year, c.month, c.day};
    EXPECT_TRUE(isValidDate(d));
    // Day 60 is Feb 29 in a leap year but Mar 1 otherwise; 1900 and 2100 are centuries not
    // divisible by 400, so their Mar 1 is day 60, while 2000's is 61.
    EXPECT_EQ(dayOfYear(d), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_FALSE(isValidDate({2023, 2, 29}));
  EXPECT_FALSE(isValidDate({1900, 2, 29}));
  EXPECT_TRUE(isValidDate({2000, 2, 29}));
  // A month past 12 gives 0 days before it.
  EXPECT_EQ(daysBeforeMonth(2024, 13), 0);
}

TEST(Calendar, TheDateOfACase) {
  struct Case {
    const char* start;
    double startSeconds, interval, kase;
    const char* date;
    int dayOfYear;
  } cases[] = {
      {"12/30/2009", 0, 86400, 3, "01/02/2010", 2},
      {"02/27/2008", 0, 86400, 2, "02/29/2008", 60},
      {"02/27/2009", 0, 86400, 2, "03/01/2009", 60},
      {"12/31/2023", 23 * 3600, 60, 60, "01/01/2024", 1},  // an hour past 23:00
      {"12/31/2023", 23 * 3600, 60, 59, "12/31/2023", 365},
      {"01/01/2023", 0, 86400, 365 + 366, "01/01/2025", 1},
  };
  for (const Case& c : cases) {
    const auto start = parseStartDate(c.start);
    ASSERT_TRUE(start) << c.start;
    // Case 60 at 60 s from 23:00 reaches 24:00 and rolls into the next day; case 59 stays on Dec
    // 31.
    const auto d = dateAtCase(*start, c.startSeconds, c.interval, c.kase);
    ASSERT_TRUE(d);
    EXPECT_EQ(monthDayYearText(*d), c.date) << c.start;
    EXPECT_EQ(dayOfYear(*d), c.dayOfYear) << c.start;
  }
  const CivilDate start{2024, 1, 1};
  // A NaN interval, or a start 90000 s back at case 0, yields no date.
  EXPECT_FALSE(dateAtCase(start, 0, NAN, 1));
  EXPECT_FALSE(dateAtCase(start, -90000, 1, 0));
}

TEST(Calendar, StartTextsThatAreNotDates) {
  // Zero fields, Feb 30, month 13, single-digit fields, a missing year and letters are all
  // refused.
  for (const char* text : {"", "00-00-2024", "02/30/2023", "13/01/2024", "3/1/2024", "03/01", "ab/cd/efgh"})
    EXPECT_FALSE(parseStartDate(text)) << text;
  // A dash separator is accepted as well as a slash.
  const auto d = parseStartDate("03-01-2024");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->year, 2024);
  // 10·3600 + 20·60 + 30 = 37230; the seconds field is required.
  EXPECT_EQ(parseStartTimeSeconds("10:20:30"), 37230);
  EXPECT_FALSE(parseStartTimeSeconds("10:20"));
  EXPECT_FALSE(parseStartTimeSeconds("xx:00:00"));
}
