# Read by ctest after the discovered tests: tests that send key presses to a
# window of their own run alone, so no other test's window takes the focus.
set_tests_properties(Recording.APlayRecordedInAWindowReplaysHeadlessToTheSameRecord
  PROPERTIES RUN_SERIAL TRUE)
# A replay watched in a window pauses when its window loses the focus.
set_tests_properties(RouteTest.WatchedInAWindowWithScreenshotsItStillTakesEveryCoin
  PROPERTIES RUN_SERIAL TRUE)
