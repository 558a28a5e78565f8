#pragma once

// The development setting (environment variable FABLEMOOR_DEVELOPMENT set to "1"; off otherwise):
// it lets a keyboard reach the actions that hand out gifts or start fights and missions.
bool IsDevelopmentSettingOn();
