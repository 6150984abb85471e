// Start-up and shut-down of the input service, for the platform layer only.
#pragma once

void InitInputService(bool useSdl);
void ShutdownInputService();
