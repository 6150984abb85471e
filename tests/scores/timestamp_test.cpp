/*
 * Tests score timestamps: building them from date and time texts, with a faked clock supplying
 * whatever text is left empty, and reading date and time back from them. It also tests the BitSet
 * helper.
 */
#include "scores/timestamp.h"

#include <gtest/gtest.h>

#include "engine/services/clock.h"

TEST(Timestamp, BuildsFromDateAndTimeTexts) {
  EXPECT_EQ(MakeTimestampAt("14 Jun 2010", "18:05:09"), 64620353109);
  EXPECT_EQ(MakeTimestampAt("14 jun 2010", "18:05:09"), 64620353109);  // any case
  // A month name we do not know gives month 0, but a timestamp all the same.
  EXPECT_EQ(MakeTimestampAt("14 Jui 2010", "18:05:09"), 64620353109 - 6LL * 31 * 86400);

  SetFakeDateTime("14 Jun 2010", "18:05:09");
  // An empty date takes both date and time from the faked clock; a given date still takes the
  // faked time.
  EXPECT_EQ(MakeTimestamp(""), 64620353109);
  EXPECT_EQ(MakeTimestamp("01 Jan 2011"), MakeTimestampAt("01 Jan 2011", "18:05:09"));
  // Empties the fake afterwards so later tests do not run on it.
  SetFakeDateTime("", "");
}

TEST(Timestamp, OrdersAcrossTheYearBoundaryAndReadsBack) {
  const int64_t lastSecond = MakeTimestampAt("31 Dec 2010", "23:59:59");
  const int64_t firstSecond = MakeTimestampAt("01 Jan 2011", "00:00:00");
  EXPECT_LT(lastSecond, firstSecond);
  EXPECT_EQ(DateText(lastSecond), "31-12-2010");
  EXPECT_EQ(TimeText(lastSecond), "23:59:59");
  EXPECT_EQ(DateText(firstSecond), "01-01-2011");
  EXPECT_EQ(TimeText(firstSecond), "00:00:00");
  EXPECT_EQ(DateText(64620353109), "14-06-2010");
  EXPECT_EQ(TimeText(64620353109), "18:05:09");
  EXPECT_EQ(DateText(MakeTimestampAt("05 Mar 0042", "07:08:09")), "05-03-0042");
}

TEST(Timestamp, BitSet) {
  // Bits count from 1 at the lowest: 5 is binary 101, so bits 1 and 3 are set and bit 2 is not.
  EXPECT_EQ(BitSet(5, 1), 1);
  EXPECT_EQ(BitSet(5, 2), 0);
  EXPECT_EQ(BitSet(5, 3), 1);
  EXPECT_EQ(BitSet(INT32_MIN, 32), 1);
  // 33 - 1 is 32, whose low five bits are 0, so this reads bit 1.
  EXPECT_EQ(BitSet(1, 33), 1);  // only the low five bits of k - 1 count
}
