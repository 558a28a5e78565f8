/*
 * Loads textures from PVR and TGA files, zip archives and images through the fixture's manager,
 * then checks which bytes reached the driver, which load marks are set and what was logged. Pixel
 * patterns are made from a seed, so the bytes held by the driver's texture double tell which
 * source they came from. Options and the policy selector are set before the load they are to
 * affect, since they decide whether it is full, deferred or reduced to a proxy. prepareForBinding
 * then stands for the draw and may swap the handle it is given for the proxy. A capturing logger
 * is made ahead of the step whose lines count.
 */
#include "TextureLoadingFixture.h"

#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/TestTexturePolicy.h"
#include "support/TgaWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::video;
using namespace textureloading;
using testsupport::encodePvr;
using testsupport::ZipWriter;

// The parts get seeds 1 and 2, so a mix-up of colour and alpha shows in the bytes. The channel
// goes in as raw entry content, which lets callers pass a value out of range or an entry of the
// wrong length.
std::string splitArchive(const std::string& channel) {
    ZipWriter zip;
    zip.addStored("rgb.pvr", encodePvr(rgbaPvr(2, 1)));
    zip.addStored("alpha.pvr", encodePvr(rgbaPvr(2, 2)));
    zip.addStored("SPLIT", channel);
    return zip.finish();
}

// The cast is unchecked: the texture must come from a driver that makes TextureDouble objects. The
// bytes are returned by value, so a result taken before a release can still be compared after it.
std::vector<uint8_t> gpuBytesOf(ITexture* texture) {
    return static_cast<testsupport::TextureDouble*>(texture)->gpuBytes;
}

// Converts each char to uint8_t, so that bytes above 127 compare equal to the driver's even where
// char is signed.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The second argument of getTexture names the colour part, and the alpha part takes that name with
// "-alpha" added. Both names have to be registered, because a later request may ask for either
// part.
TEST_F(TextureLoadingTest, ASplitArchiveGivesAColourTextureLinkedToItsAlphaPart) {
    manager().setOptions(manager().getOptions() | ETMO_PACKED_FILES);
    const std::string path = write("split.pvr", splitArchive(channelBytes(3)));
    testsupport::CapturingLogger log;
    const boost::intrusive_ptr<ITexture> color = manager().getTexture(path.c_str(), "x");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getName(), "x");
    ASSERT_NE(color->getAlphaTexture(), nullptr);
    EXPECT_EQ(color->getAlphaTexture()->getName(), "x-alpha");
    EXPECT_EQ(color->getAlphaChannel(), 3u);
    // Compares pointers, not contents: asking for the alpha part by name must give the texture
    // already linked to the colour part, not a second one loaded from the archive.
    EXPECT_EQ(manager().getTexture(path.c_str(), "x-alpha").get(), color->getAlphaTexture());
    EXPECT_TRUE(log.contains("Loaded texture: " + path + "/rgb.pvr"));
    EXPECT_TRUE(log.contains("Loaded texture: " + path + "/alpha.pvr"));
    // Each part's pixels reached the driver; both record the archive as their source.
    EXPECT_EQ(gpuBytesOf(color.get()), bytesOf(rgbaPvr(2, 1).data));
    EXPECT_EQ(gpuBytesOf(color->getAlphaTexture()), bytesOf(rgbaPvr(2, 2).data));
    EXPECT_EQ(manager().getTextureSourceFile(color->getID()), path);
    EXPECT_EQ(manager().getTextureSourceFile(color->getAlphaTexture()->getID()), path);
    EXPECT_TRUE(color->hasLoadMark(ETLM_RESIDENT));
}

// Channels 0 and 3 load in other tests, so 4 is the first value past the accepted range. The two
// archives without an alpha part carry a valid channel, which leaves the absent entries as their
// fault.
TEST_F(TextureLoadingTest, DamagedSplitArchivesLoadNothing) {
    manager().setOptions(manager().getOptions() | ETMO_PACKED_FILES);
    ZipWriter noAlpha;
    noAlpha.addStored("rgb.pvr", encodePvr(rgbaPvr(2, 1)));
    noAlpha.addStored("SPLIT", channelBytes(0));
    ZipWriter noParts;
    noParts.addStored("SPLIT", channelBytes(1));
    // The short entry is built with an explicit length of 3. Made from the literal alone the
    // string would end at its first zero byte and hold one byte instead of three.
    const struct {
        const char* name;
        std::string archive;
        std::string message;
    } cases[] = {
        {"four.pvr", splitArchive(channelBytes(4)), "loading %s: invalid alpha channel: 4"},
        {"short.pvr", splitArchive(std::string("\3\0\0", 3)), "loading %s: corrupt SPLIT file"},
        {"long.pvr", splitArchive(channelBytes(3) + "x"), "loading %s: corrupt SPLIT file"},
        {"noalpha.pvr", noAlpha.finish(), "loading %s: incomplete split texture (no alpha)"},
        {"noparts.pvr", noParts.finish(), "loading %s: incomplete split texture (no rgb and no alpha)"},
    };
    // The logger is made anew in each round, so a message from an earlier archive cannot satisfy a
    // later check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.archive);
        testsupport::CapturingLogger log;
        EXPECT_EQ(manager().getTexture(path.c_str()), nullptr);
        std::string expected = c.message;
        // Puts the path in place of the two characters "%s". Each message needs that marker:
        // without it find gives npos and replace throws.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_TRUE(log.contains(expected));
        // Checked in each round, since a part that was read before the damage was noticed must not
        // stay registered.
        EXPECT_EQ(manager().getTextureCount(), 0u);
    }
}

// In a MULTI archive the entry that carries the archive's own file name is the one loaded. Here
// that is "multi.zip", which holds a PVR file despite its ending; "other.pvr" is a decoy with seed
// 5.
TEST_F(TextureLoadingTest, MultiArchivesAndPlainZipsFollowThePackedOption) {
    ZipWriter multi;
    multi.addStored("MULTI", "");
    multi.addStored("other.pvr", encodePvr(rgbaPvr(2, 5)));
    multi.addStored("multi.zip", encodePvr(rgbaPvr(2, 6)));
    const std::string path = write("multi.zip", multi.finish());
    testsupport::CapturingLogger log;
    // Without the option the archive goes to the loaders as it is.
    EXPECT_EQ(manager().getTexture(path.c_str()), nullptr);
    EXPECT_TRUE(log.contains("loading " + path + ": no available loader"));

    // The same path is asked for again, so the failure above must not have been remembered under
    // that name.
    manager().setOptions(manager().getOptions() | ETMO_PACKED_FILES);
    const boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    // Seed 6 proves that the entry was picked by name and not by position, as the decoy comes
    // before it in the archive.
    EXPECT_EQ(gpuBytesOf(texture.get()), bytesOf(rgbaPvr(2, 6).data));
    // The texture reopens its entry by its data position.
    EXPECT_GT(texture->getSourceOffset(), 0);
    EXPECT_TRUE(manager().reloadTextureData(texture.get()));
    ASSERT_NE(texture->getData(), nullptr);
    // 16 bytes are the whole picture: 2 x 2 pixels of 4 bytes. The temporary PvrFile lives until
    // the end of the full expression, so the pointer into its data stays valid for memcmp.
    EXPECT_EQ(std::memcmp(texture->getData(), rgbaPvr(2, 6).data.data(), 16), 0);
}

// The bytes at a deflated entry's position are compressed, so a reload that copied them from there
// as they are would give wrong pixels. The comparison is with the data as it was before packing.
TEST_F(TextureLoadingTest, PackedPartsReloadTheirEntrysBytesWhenDeflated) {
    manager().setOptions(manager().getOptions() | ETMO_PACKED_FILES);
    ZipWriter split;
    split.addDeflated("rgb.pvr", encodePvr(rgbaPvr(2, 11)));
    split.addDeflated("alpha.pvr", encodePvr(rgbaPvr(2, 12)));
    split.addStored("SPLIT", channelBytes(0));
    ZipWriter multi;
    multi.addStored("MULTI", "");
    // The entry repeats the file name under which this archive is written below; under another
    // name it would not be the one chosen.
    multi.addDeflated("deflated.zip", encodePvr(rgbaPvr(2, 13)));
    const std::string splitPath = write("deflated.pvr", split.finish());
    const std::string multiPath = write("deflated.zip", multi.finish());
    const boost::intrusive_ptr<ITexture> color = manager().getTexture(splitPath.c_str());
    const boost::intrusive_ptr<ITexture> packed = manager().getTexture(multiPath.c_str());
    ASSERT_NE(color, nullptr);
    ASSERT_NE(color->getAlphaTexture(), nullptr);
    ASSERT_NE(packed, nullptr);
    // Three seeds, one per part, so a reload that went to the wrong entry or the wrong archive
    // fails the comparison.
    const struct {
        ITexture* texture;
        uint32_t seed;
    } cases[] = {{color.get(), 11}, {color->getAlphaTexture(), 12}, {packed.get(), 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture->getName());
        ASSERT_TRUE(manager().reloadTextureData(c.texture));
        ASSERT_NE(c.texture->getData(), nullptr);
        const std::string expected = rgbaPvr(2, c.seed).data;
        EXPECT_EQ(std::memcmp(c.texture->getData(), expected.data(), expected.size()), 0);
    }
}

// A 4 x 4 R8G8B8A8 cube map whose faces each carry the 2 x 2 and 1 x 1 levels after their base.
testsupport::PvrFile mipmappedCube() {
    constexpr uint32_t kPvrCubeMap = 0x1000;
    constexpr uint32_t kFaces = 6;
    testsupport::PvrFile pvr;
    pvr.width = pvr.height = 4;
    pvr.flags = kPvrRgba8 | kPvrMipmaps | kPvrCubeMap;
    pvr.bitsPerPixel = 32;
    // Counts the levels after the base, so a face has three in all.
    pvr.mipLevelCount = 2;
    // The size of one face, not of the file: 16 + 4 + 1 pixels of 4 bytes make 84 bytes. Face n
    // therefore starts at n * 84.
    pvr.dataSize = (16 + 4 + 1) * 4;
    pvr.surfaceCount = kFaces;
    // All six faces one after another, 6 * 84 = 504 bytes.
    pvr.data = testsupport::patternBytes(size_t(pvr.dataSize) * kFaces, 9);
    return pvr;
}

// The texture keeps 64 bytes per face while the file puts faces 84 bytes apart. A reader that
// stepped by what the texture keeps would look for face 1 at 64, among the smaller levels of face
// 0. First load, reload and loading task are each held to the file's spacing.
TEST_F(TextureLoadingTest, ReloadsAndTasksReadEachFaceWhereTheFilePutsIt) {
    const testsupport::PvrFile cube = mipmappedCube();
    const std::string path = write("cube.pvr", encodePvr(cube));
    // Without mipmaps from the file or made by the driver the texture keeps each face's base level only.
    driver_->setOption(EDO_MIPMAPS, false);
    // The client data is kept because the checks below read the faces through getData, and wipe
    // writes through it.
    manager().setOptions((manager().getOptions() | ETMO_KEEP_CLIENT_DATA) & ~uint32_t(ETMO_FILE_MIPMAPS));
    const boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getType(), ETT_CUBE_MAP);
    ASSERT_EQ(texture->getLevelCount(), 1u);
    const size_t baseBytes = 4 * 4 * 4;
    // A failed ASSERT inside the lambda leaves the lambda only, not the test; the label tells
    // which of the three reads went wrong.
    const auto expectFaces = [&](const char* how) {
        ASSERT_NE(texture->getData(), nullptr) << how;
        for (uint32_t face = 0; face < 6; ++face)
            EXPECT_EQ(std::memcmp(texture->getFaceLevelData(face, 0), cube.data.data() + face * cube.dataSize,
                                  baseBytes),
                      0)
                << how << ", face " << face;
    };
    expectFaces("first load");

    // Clears all six base levels, 384 bytes, between two reads. Without it the next comparison
    // could pass on the bytes of the read before.
    const auto wipe = [&] { std::memset(texture->getData(), 0, baseBytes * 6); };
    wipe();
    EXPECT_TRUE(manager().reloadTextureData(texture.get()));
    expectFaces("reload");

    wipe();
    // The task is run by a direct call on the test's own thread, so its result can be checked
    // straight after it, with no worker or waiting.
    STextureLoadRequest request;
    request.texture = texture;
    manager().runLoadingTask(request);
    expectFaces("loading task");
}

TEST_F(TextureLoadingTest, AMissingFileLoadsNothingAndTheKeyFollowsTheOptions) {
    testsupport::CapturingLogger log;
    EXPECT_EQ(manager().getTexture("no-such.pvr"), nullptr);
    // Must stop the test when it fails, since back() on an empty vector is undefined.
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back(),
              (testsupport::CapturingLogger::Entry{ELL_ERROR, "Could not find texture file", "no-such.pvr"}));
    EXPECT_EQ(manager().getTextureCount(), 0u);

    const std::string path = write("plain.pvr", encodePvr(rgbaPvr(2, 7)));
    const boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getName(), path);
    EXPECT_EQ(manager().getTexture(path.c_str()), texture); // loaded once
    // With this option the key is the name of the file that was opened, which here equals the path
    // asked for. A name that opens no file comes back unchanged, so it still works as a key.
    manager().setOptions(manager().getOptions() | ETMO_KEY_BY_OPENED_FILE_NAME);
    EXPECT_EQ(manager().resolveTextureName(path.c_str()), path);
    EXPECT_EQ(manager().resolveTextureName("no-such.pvr"), "no-such.pvr");
}

TEST_F(TextureLoadingTest, AnImageOfTheTexturesLayoutIsLentNotCopied) {
    // 4 x 4 pixels of 4 bytes give the 64 bytes copied and compared below.
    const boost::intrusive_ptr<CImage> image = manager().createImage(EPF_R8G8B8A8, {4, 4});
    std::memcpy(image->getData(), testsupport::patternBytes(64, 3).data(), 64);
    // Static, so that the lambda can write it without a capture and can still convert to a plain
    // function pointer. The callback notes the client pointer in use at the bind, which is gone by
    // the time addTexture returns.
    static const void* boundData = nullptr;
    manager().setCallbacks([](ITexture* texture) { boundData = texture->getData(); }, nullptr);
    // Pins the options the first half runs with. The second half spells out the same value and
    // adds one flag, so the kept client data is the single difference between the two.
    ASSERT_EQ(manager().getOptions(), 0x42u);
    const auto lent = manager().addTexture("lent", image, false, ETL_LINEAR);
    ASSERT_TRUE(lent.second);
    EXPECT_EQ(boundData, image->getData());
    EXPECT_EQ(lent.first->getData(), nullptr); // let go once uploaded

    testsupport::CapturingLogger log;
    manager().setOptions(0x42 | ETMO_KEEP_CLIENT_DATA);
    // A texture that keeps its client data needs a buffer of its own, so the pointers must differ
    // while the bytes agree.
    const auto copied = manager().addTexture("copied", image, false, ETL_LINEAR);
    ASSERT_TRUE(copied.second);
    EXPECT_NE(copied.first->getData(), image->getData());
    EXPECT_EQ(std::memcmp(copied.first->getData(), image->getData(), 64), 0);
    EXPECT_EQ(log.entries, std::vector<testsupport::CapturingLogger::Entry>{}); // no repacking warning kept
    manager().setCallbacks(nullptr, nullptr);
}

TEST_F(TextureLoadingTest, PvrtcImagesTakeTheSwizzledLayout) {
    const boost::intrusive_ptr<CImage> image = manager().createImage(EPF_COMPRESSED_RGBA_PVRTC_4BPP, {8, 8});
    testsupport::CapturingLogger log;
    // The image cannot be taken as linear, yet the call succeeds: the override is dropped with a
    // message and the texture becomes swizzled.
    const auto added = manager().addTexture("pvrtc", image, false, ETL_LINEAR);
    ASSERT_TRUE(added.second);
    EXPECT_EQ(added.first->getLayout(), uint32_t(ETL_SWIZZLED));
    EXPECT_TRUE(
        log.contains("adding texture pvrtc: ignore layout override Linear (not supported when creating "
                     "textures from images in some PVRTC format)"));
    // Emptied so that the check for silence below covers the second call alone.
    log.entries.clear();
    // The first texture is still held under "pvrtc", so this one is registered as "pvrtcA". The
    // layout asked for is the one such images get anyway, hence no message.
    const auto swizzled = manager().addTexture("pvrtc", image, false, ETL_SWIZZLED);
    EXPECT_EQ(swizzled.first->getName(), "pvrtcA");
    EXPECT_EQ(log.entries, std::vector<testsupport::CapturingLogger::Entry>{});

    const boost::intrusive_ptr<CImage> plain = manager().createImage(EPF_R8G8B8A8, {2, 2});
    manager().addTexture("tiled", plain, false, ETL_TILED_32);
    EXPECT_TRUE(log.contains("adding texture tiled: ignoring layout override Tiled 32 (not supported when "
                             "creating textures from images)"));
}

// The game's kind of policy keeps a texture reduced: no task ever loads it in full.
TEST_F(TextureLoadingTest, ATextureKeptReducedGetsAProxyOfTheLevelsToKeepAndNoTask) {
    // A chain halves its side down to 1, so the level count follows from the side: 64 gives 7
    // levels, 4 gives 3. In the second case 256 >> 8 is 1, which is raised to the block side of 4.
    const struct {
        int32_t downscale;
        uint32_t proxySide;
        uint32_t proxyLevels;
    } cases[] = {
        {2, 64, 7}, // 9 levels, 7 kept: 256 >> 2
        {8, 4, 3},  // 1 level kept would be 1 x 1; a PVRTC block is 4 x 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downscale);
        // Has to come before getTexture, because the proxy is made during the load.
        manager().setTexturePolicySelector(
            new CSingleTexturePolicySelector(new testsupport::TestTexturePolicy(&manager(), c.downscale)));
        const std::string path =
            write("reduced" + std::to_string(c.downscale) + ".pvr", encodePvr(pvrtcChain(256)));
        testsupport::CapturingLogger log;
        boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
        ASSERT_NE(texture, nullptr);
        // The texture still describes all the levels of the file; the reduction shows in the proxy
        // alone.
        EXPECT_EQ(texture->getLevelCount(), 9u);
        ITexture* proxy = texture->getProxy();
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->getWidth(), c.proxySide);
        EXPECT_EQ(proxy->getLevelCount(), c.proxyLevels);
        EXPECT_TRUE(proxy->hasData());
        EXPECT_FALSE(texture->hasLoadMark(ETLM_RESIDENT));

        // Set on the full texture after its proxy was made. The proxy is what gets drawn, so the
        // filter must have reached it once the handle is prepared.
        texture->setMagFilter(ETFT_NEAREST);
        // A second handle, because prepareForBinding replaces the one it is given; the first goes
        // on pointing at the full texture for the checks that follow.
        boost::intrusive_ptr<ITexture> handle = texture;
        manager().prepareForBinding(handle);
        EXPECT_EQ(handle.get(), proxy);
        EXPECT_EQ(proxy->getMagFilter(), uint32_t(ETFT_NEAREST));
        EXPECT_FALSE(texture->hasLoadMark(ETLM_TASK_PENDING));
        for (const auto& entry : log.entries)
            EXPECT_EQ(entry.text.find("- TASK"), std::string::npos) << entry.text;
    }
}

// Without workers the default policy loads the whole file at once; binding it changes nothing.
TEST_F(TextureLoadingTest, WithoutWorkersTheDefaultPolicyLoadsTheFullData) {
    const std::string path = write("full.pvr", encodePvr(pvrtcChain(64)));
    boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getProxy(), nullptr);
    EXPECT_TRUE(texture->hasLoadMark(ETLM_RESIDENT));
    EXPECT_EQ(gpuBytesOf(texture.get()), bytesOf(pvrtcChain(64).data));
    boost::intrusive_ptr<ITexture> handle = texture;
    manager().prepareForBinding(handle);
    EXPECT_EQ(handle, texture);
}

// With the driver's early storage a texture loaded to be uploaded is bound once before its data is
// read, so that the driver makes its storage, then once with the data; a compressed texture outside
// the Linear Uniform Pitch layout, one that keeps its client data or one not uploaded at load waits.
TEST_F(TextureLoadingTest, EarlyStorageBindsTheTextureBeforeItsDataIsRead) {
    // In the list of binds, false stands for a bind without data and true for one with data.
    // {false, true} is storage first and upload after, {true} is a single bind with data, and an
    // empty list means that getTexture did not bind the texture at all.
    const struct {
        const char* name;
        bool early;
        uint32_t options;
        bool compressed;
        std::vector<bool> binds; // with data, per bind
    } cases[] = {
        {"off", false, ETMO_UPLOAD_AFTER_LOAD, false, {true}},
        {"on", true, ETMO_UPLOAD_AFTER_LOAD, false, {false, true}},
        {"kept", true, ETMO_UPLOAD_AFTER_LOAD | ETMO_KEEP_CLIENT_DATA, false, {}},
        {"later", true, 0, false, {true}},
        {"compressed", true, ETMO_UPLOAD_AFTER_LOAD, true, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver_->setEarlyTextureStorage(c.early, true);
        // Replaces the options instead of adding to them, so that each case runs with exactly the
        // flags in its row.
        manager().setOptions(c.options);
        const std::string path = write(std::string("early_") + c.name + ".pvr",
                                       encodePvr(c.compressed ? pvrtcChain(8) : rgbaPvr(4, 3)));
        const boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
        ASSERT_NE(texture, nullptr);
        auto* loaded = dynamic_cast<testsupport::TextureDouble*>(texture.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->boundWithData, c.binds);
        EXPECT_TRUE(texture->hasLoadMark(ETLM_RESIDENT));
    }
}

TEST_F(TextureLoadingTest, ADeferredTextureReadsItsDataOnItsFirstUpload) {
    manager().setOptions(manager().getOptions() | ETMO_DEFERRED_LOAD);
    const std::string path = write("deferred.pvr", encodePvr(rgbaPvr(4, 8)));
    const boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasLoadMark(ETLM_DEFERRED));
    EXPECT_FALSE(texture->hasData());
    // The upload itself fetches the pixels: nothing was loaded before it and no reload is asked
    // for. The deferred mark must give way to the resident one, or the texture would still count
    // as unread.
    ASSERT_TRUE(texture->upload(ETBF_STAMP_USE));
    EXPECT_FALSE(texture->hasLoadMark(ETLM_DEFERRED));
    EXPECT_TRUE(texture->hasLoadMark(ETLM_RESIDENT));
    EXPECT_EQ(gpuBytesOf(texture.get()), bytesOf(rgbaPvr(4, 8).data));
}

// One file is cut in its pixels and the other, 20 bytes long, inside its header. Both are reported
// as a corrupt header, although the header of the first is whole.
TEST_F(TextureLoadingTest, CorruptFilesLeaveNoTexture) {
    std::string truncated = encodePvr(rgbaPvr(8, 9));
    // The 8 x 8 picture alone takes 256 bytes, so half of the file reaches past the header and
    // lacks pixels.
    truncated.resize(truncated.size() / 2);
    const std::string cut = write("cut.pvr", truncated);
    const std::string header = write("header.pvr", encodePvr(rgbaPvr(8, 9)).substr(0, 20));
    testsupport::CapturingLogger log;
    EXPECT_EQ(manager().getTexture(cut.c_str()), nullptr);
    EXPECT_TRUE(log.contains("loading " + cut + ": corrupt header"));
    EXPECT_TRUE(log.contains("Could not load texture: " + cut));
    EXPECT_EQ(manager().getTexture(header.c_str()), nullptr);
    EXPECT_TRUE(log.contains("loading " + header + ": corrupt header"));
    EXPECT_EQ(manager().getTextureCount(), 0u);
}

} // namespace

namespace {

// A 4 x 4 TGA of 32-bit pixels: a file with no levels for a reduced copy to keep.
std::string pictureTga() {
    testsupport::TgaFile tga;
    tga.width = tga.height = 4;
    tga.pixelDepth = 32;
    // 4 * 4 * 4 = 64 bytes, which has to agree with the 32-bit depth set above.
    tga.pixels = testsupport::patternBytes(tga.width * tga.height * 4, 5);
    return testsupport::encodeTga(tga);
}

// Levels rise with severity, so this counts errors and whatever ranks above them, while warnings
// and task lines are left out.
size_t errorsOf(const testsupport::CapturingLogger& log) {
    return size_t(std::count_if(
        log.entries.begin(), log.entries.end(),
        [](const testsupport::CapturingLogger::Entry& entry) { return entry.level >= ELL_ERROR; }));
}

// More than one, because the first bind may do the read and the later ones show that it is not
// repeated.
constexpr int kBinds = 3;

// Under the game's kind of policy a texture whose first load read its file in full (a TGA file has no
// levels to keep, and its loader reads no reduced copy) is read again in full where a memory release
// or a new context took its data: once, at its next bind, without a line and without a reduced copy.
TEST_F(TextureLoadingTest, ATextureLoadedInFullIsReadAgainInFullOnceAfterARelease) {
    manager().setTexturePolicySelector(
        new CSingleTexturePolicySelector(new testsupport::TestTexturePolicy(&manager(), 1)));
    // Pointers to member functions, so that both ways of losing the data go through the same
    // checks.
    const struct {
        const char* name;
        void (CTextureManager::*release)();
    } releases[] = {{"memory", &CTextureManager::unloadAllTextures},
                    {"context", &CTextureManager::releaseContextTextures}};
    for (const auto& release : releases) {
        SCOPED_TRACE(release.name);
        const std::string path = write(std::string("picture_") + release.name + ".tga", pictureTga());
        const boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
        ASSERT_NE(texture, nullptr);
        ASSERT_GE(texture->getLevelCount(), 2u) << "the policy would keep a texture of one level in full";
        ASSERT_EQ(texture->getProxy(), nullptr);
        // Copied before the release, to compare with what the second read of the file brings back.
        const std::vector<uint8_t> loaded = gpuBytesOf(texture.get());
        testsupport::CapturingLogger log;
        (manager().*release.release)();
        // Without this the binds below could succeed on data that was never released, and would
        // prove nothing about reading again.
        ASSERT_FALSE(texture->hasData());
        // The file is deleted at the end of the first round. If a later bind went to the file
        // again, it would find none, and the check on error lines after the loop would catch the
        // failure.
        for (int bind = 0; bind < kBinds; ++bind) {
            boost::intrusive_ptr<ITexture> handle = texture;
            manager().prepareForBinding(handle);
            EXPECT_EQ(handle, texture);
            ASSERT_TRUE(handle->bind(0, 0));
            // Read once: the later binds find no file and say nothing.
            std::remove(path.c_str());
        }
        EXPECT_EQ(texture->getProxy(), nullptr);
        EXPECT_EQ(gpuBytesOf(texture.get()), loaded);
        for (const auto& entry : log.entries)
            EXPECT_LT(entry.level, ELL_ERROR) << entry.text;
    }
}

// A read of a texture's file that fails is logged once and marked: no later reload or bind reads the
// file again, nor logs again, for the texture read in full nor for a reduced copy read again.
TEST_F(TextureLoadingTest, AFailedReadIsLoggedOnceAndNotTriedAgain) {
    const struct {
        const char* name;
        int32_t downscale; // 0: no policy
        testsupport::PvrFile file;
    } cases[] = {
        {"read in full", 0, rgbaPvr(4, 6)},
        {"a reduced copy", 2, pvrtcChain(64)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A downscale of 0 gives a null selector and with it a full load. With 2 the 64-pixel
        // chain gets a proxy of the levels from 64 >> 2 = 16 down.
        manager().setTexturePolicySelector(
            c.downscale ? new CSingleTexturePolicySelector(
                              new testsupport::TestTexturePolicy(&manager(), c.downscale))
                        : nullptr);
        const std::string name = std::string("failing_") + std::to_string(c.downscale) + ".pvr";
        const std::string path = write(name, encodePvr(c.file));
        const boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
        ASSERT_NE(texture, nullptr);
        ITexture* proxy = texture->getProxy();
        ASSERT_EQ(proxy != nullptr, c.downscale > 0);
        // Written over the same file after the load has succeeded, so it is the next read that
        // fails.
        write(name, "no texture");
        testsupport::CapturingLogger log;
        // Takes the data from whichever texture would be drawn, the proxy or the texture itself.
        // While that data is present a bind has no reason to read the file.
        if (proxy)
            proxy->releaseData(0);
        else
            manager().unloadAllTextures();
        // Each round could read the file twice, once for the bind and once for the explicit
        // reload. That makes six chances in three rounds, of which a single one may log an error.
        for (int bind = 0; bind < kBinds; ++bind) {
            boost::intrusive_ptr<ITexture> handle = texture;
            manager().prepareForBinding(handle);
            handle->bind(0, 0);
            EXPECT_FALSE(manager().reloadTextureData(texture.get()));
        }
        // The mark is looked for on the full texture in both cases, also where the read that
        // failed was for its proxy.
        EXPECT_TRUE(texture->hasLoadMark(ETLM_FAILED));
        EXPECT_EQ(errorsOf(log), 1u);
        EXPECT_TRUE(log.contains("loading " + path + ": corrupt header"));
    }
}

// Short of memory (or paused), textures give up their GPU copies only where they can be drawn again:
// a texture read from its file whose client copy went with its upload reads the file again at its next
// bind; one whose pixels exist only on the GPU keeps them.
TEST_F(TextureLoadingTest, AMemoryReleaseKeepsEveryTextureDrawable) {
    const testsupport::PvrFile pvr = rgbaPvr(2, 7);
    const std::string path = write("released.pvr", encodePvr(pvr));
    const boost::intrusive_ptr<ITexture> fromFile = manager().getTexture(path.c_str());
    ASSERT_NE(fromFile, nullptr);
    ASSERT_TRUE(fromFile->hasData());
    ASSERT_EQ(fromFile->getData(), nullptr) << "the upload was to let go of the client copy";

    STextureDesc desc;
    desc.Width = desc.Height = 2;
    const auto onlyOnGpu = manager().addTexture("only-on-gpu", desc, false);
    ASSERT_TRUE(onlyOnGpu.second);
    const std::vector<uint8_t> written(onlyOnGpu.first->getDataSize(), 0x5A);
    // The buffer is handed over first and filled afterwards through getData, which must therefore
    // give client memory of getDataSize bytes at this point.
    onlyOnGpu.first->setData(new uint8_t[written.size()], true, false);
    std::memcpy(onlyOnGpu.first->getData(), written.data(), written.size());
    // Drops the client copy with the upload. As this texture was made from a description and has
    // no file, its GPU copy is now the last one.
    ASSERT_TRUE(onlyOnGpu.first->upload(ETBF_RELEASE_CLIENT_DATA));
    ASSERT_EQ(onlyOnGpu.first->getData(), nullptr);

    // One call meets both kinds of texture, so the release has to decide for each whether its
    // pixels can be had again.
    manager().unloadAllTextures();
    EXPECT_FALSE(fromFile->hasData());
    EXPECT_TRUE(onlyOnGpu.first->hasData());
    EXPECT_EQ(gpuBytesOf(onlyOnGpu.first.get()), written);

    // Binds directly, without prepareForBinding, so the bind itself must notice that the data is
    // gone and read the file.
    ASSERT_TRUE(fromFile->bind(0, 0));
    EXPECT_EQ(gpuBytesOf(fromFile.get()), bytesOf(pvr.data));
}

} // namespace
