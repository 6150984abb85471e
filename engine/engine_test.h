// The start-up benchmark that sizes the sprite budgets to the machine.
#pragma once

// Draws growing loads of sprites until the rate drops, then sets the budgets.
void EngineTest(int targetFps, int spriteScale);
