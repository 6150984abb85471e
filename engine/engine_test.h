// The start-up benchmark that sizes the sprite budgets to the machine.
#pragma once
#include <functional>

// Draws growing loads of sprites until the rate drops, then sets the budgets.
void EngineTest(int targetFps, int spriteScale);

// What a finished test makes of its best load level.
struct EngineBudgets {
  int logged[4] = {};  // budgets 1..3 as measured (what the log shows)
  int limits[4] = {};  // budgets 1..3 after the floors
  int target = 0;      // the rate aimed at afterwards (30 once the floors bit)
  bool slowSystem = false;  // switch the slow-system mode on
};
// bestCount: the largest load that held the rate; target: the rate aimed at.
EngineBudgets EngineTestBudgets(int bestCount, int target);

// Called after each test frame's sprites are drawn, with the load level; tests
// use it to give frames a cost on the virtual clock. An empty hook removes it.
void SetEngineTestFrameHook(std::function<void(int count)> hook);
