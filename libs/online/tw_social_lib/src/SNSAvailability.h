#pragma once

// Whether this device can offer the network at all (asked while the configuration is read).
bool isGameCenterAvailable();
bool isEmailPhonebookAvailable();
bool isNumberPhonebookAvailable();
