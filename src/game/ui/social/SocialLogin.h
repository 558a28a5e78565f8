#pragma once

// Installs the process-wide listener of the friend manager's log-in results (once).
void RegisterSocialLoginListener();
bool IsSocialLoginListenerRegistered();
