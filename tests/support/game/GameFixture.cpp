#include "GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/settings/TimestampStore.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "platform/notifications/Notifications.h"
#include "support/EmptyGameDatabase.h"

#include "twf/fs/Fs.h"

#include <sys/stat.h>
#include <unistd.h>

namespace gametest {

void GameFixture::SetUp() {
    ASSERT_EQ(0, chdir(environment_.bundlePath().c_str()));
    testsupport::WriteEmptyGameDatabase(environment_.bundlePath());
    game_ = new OpenGame();
    twf::Fs::get()->setDocumentsPath(documents_.documents().c_str());
    ConstantsTable::GetInstance().Load();
}

void GameFixture::TearDown() {
    if (game_) game_->destroy();
    ConstantsTable::GetInstance().Clear();
    // The built-in friends' message times are the process's; the next test schedules its own.
    TimestampStore::GetInstance().Reset();
    // A home island left while loading leaves tracking off; the next test starts as the process does.
    TrackingEvents::SetEnabled(true);
    // The scheduled local notifications are the process's, as a device keeps them for the application.
    platform::resetNotifications();
}

bool GameFixture::Exists(const std::string& path) const {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

} // namespace gametest
