#pragma once

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"

#include "PlayerNetFixture.h"
#include "support/PlayerServicesServer.h"
#include "support/TempDir.h"

#include <fstream>
#include <memory>

// A documents folder of its own and a process-wide configuration naming the script on a server.
class ServicesTest : public PlayerNetTest {
protected:
    ServicesTest() {
        PlayerUtility::SetDocumentsDirectory(dir_.path());
        TWXPlayerSereverConfig::ClearConfiguration();
    }
    ~ServicesTest() override {
        TWXPlayerSereverConfig::ClearConfiguration();
        PlayerUtility::SetDocumentsDirectory("");
    }

    // Configures the client through a cache file naming the script's address.
    void Configure(const std::string& url, const std::string& version = "4") {
        std::ofstream(dir_.file(TWXPlayerSereverConfig::kCacheFile))
            << "GameVer: 1.2.3\r\nTGI: 7\r\nDate: 126-1\r\ntype: 1\r\nXplayerURL: " << url
            << "\r\nXPPHPVerNo: " << version << "\r\n";
        TWXPlayerSereverConfig config("1.2.3", 7);
        ASSERT_TRUE(config.loadConfigFromLocal());
    }

    testsupport::TempDir dir_;
};
