/*
 * Holds selected ConstantId enumerators to the numeric positions they stand for, and the required
 * table size to its number. Code that reads the table names a position through these enumerators,
 * so a shifted one would read a neighbouring constant without any compile error. Positions are
 * written as literals here so that a renumbering cannot change both sides of a comparison at once.
 */
#include "core/constants/ConstantId.h"
#include "core/constants/ConstantPositions.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Positions whose use the game's parts fix; the names come from the constants table the build reads.
TEST(ConstantIdTest, NamesSitAtThePositionsTheGameReads) {
    const std::pair<ConstantId, size_t> cases[] = {
        {ConstantId::FreeDiskSpaceMB, 0},
        {ConstantId::PackCheckIntervalSeconds, 4},
        {ConstantId::SaveFileName, 23},
        {ConstantId::ItemsBuildingsFileName, 24},
        {ConstantId::SettingsFileName, 25},
        {ConstantId::TimestampsFileName, 27},
        {ConstantId::SaveDelaySeconds, 30},
        {ConstantId::DragDistance, 46},
        {ConstantId::HoldDelay, 51},
        {ConstantId::HudMovie, 228},
        {ConstantId::LoadingSplashPicture, 230},
        {ConstantId::SoundPackFile, 233},
        {ConstantId::WorldSoundGroup, 235},
        {ConstantId::WorldSoundFadeSeconds, 240},
        {ConstantId::BankLoaderDelaySeconds, 250},
        {ConstantId::BankLoaderEnabled, 251},
        {ConstantId::ResourcePath, 368},
        {ConstantId::TextureDownscaleDefault, 434},
        {ConstantId::StaticBatching, 447},
        {ConstantId::StripShadowDefines, 448},
        {ConstantId::StripSelectionDefines, 452},
        {ConstantId::AvatarUploadKey, 454},
        {ConstantId::PlayerNameUploadKey, 455},
        {ConstantId::FirstBuiltInFriendId, 463},
        {ConstantId::SecondBuiltInFriendId, 466},
        {ConstantId::GameIdentifier, 481},
        {ConstantId::GameVersion, 482},
        {ConstantId::StyleColour1, 496},
        {ConstantId::StyleSize1, 505},
        {ConstantId::StyleSize9, 513},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, static_cast<size_t>(c.first));
    // Positions count from zero, so 564 entries are needed for the last read position, 563, to
    // exist. A table of 563 entries would end at position 562.
    EXPECT_EQ(564u, kRequiredConstantCount);
}

} // namespace
