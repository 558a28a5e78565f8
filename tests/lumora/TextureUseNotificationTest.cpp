/*
 * Checks that a use notice writes its stamp to the texture's bind stamp, and that the manager's
 * own stamp reaches the texture only once a policy is attached.
 */
#include "lumora/video/TexturePolicy.h"

#include "lumora/video/TextureManager.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora::video;

TEST(TextureUseNotificationTest, ABindStampsTheTextureAndTellsItsPolicy) {
    testsupport::RecordingVideoDriver driver;
    CTextureManager& manager = driver.getTextureManager();
    const boost::intrusive_ptr<testsupport::TextureDouble> texture =
        new testsupport::TextureDouble("t", 4, 4);
    manager.setUseStamp(7);
    const uint32_t unused = texture->getLastUseStamp();
    // The check for 7 at the end proves something only if the texture does not start out with that
    // stamp.
    ASSERT_NE(unused, 7u);
    texture->notifyTextureUsed(42);
    EXPECT_EQ(texture->getLastBindStamp(), 42u);
    EXPECT_EQ(texture->getLastUseStamp(), unused) << "no policy: nothing else is told";

    texture->setPolicy(new CTexturePolicy(CTexturePolicy::kDefaultBudget, &manager));
    // 43 goes to the bind stamp alone; the use stamp takes the 7 set on the manager.
    texture->notifyTextureUsed(43);
    EXPECT_EQ(texture->getLastBindStamp(), 43u);
    EXPECT_EQ(texture->getLastUseStamp(), 7u) << "the policy counts the texture used in the manager's frame";
}

} // namespace
