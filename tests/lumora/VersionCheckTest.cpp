/*
 * Each test describes a database in bdae source structs, has it turned into a binary image and
 * written as a model file, then loads that file through CColladaDatabase. The loaded records are
 * compared with what the structs held, so the checks cover the work done at load time: comparing
 * versions, turning indices and urls into references, and opening files named by materials.
 * Warnings and errors are read back from the logger that the fixture keeps. A model file has to be
 * written before the database naming it is constructed.
 */
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/ResFileFormat.h"

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::dbrecord;
using lumoratest::ModelFileTest;

class VersionCheckTest : public ModelFileTest {
protected:
    // Returns the texts logged at exactly this level, in the order they were logged. The log keeps
    // growing during a test, so a test that loads several files has to clear it between loads.
    std::vector<std::string> linesAt(int level) const {
        std::vector<std::string> lines;
        for (const auto& entry : logger_->entries)
            if (entry.level == level) lines.push_back(entry.text);
        return lines;
    }
};

TEST_F(VersionCheckTest, AnotherVersionLogsTheBannerAndStillLoads) {
    struct Case {
        const char* version;
        bool banner;
    };
    // The second version begins with the whole expected text, so comparing only a prefix would
    // accept it. The third is one lower, which shows that older files are reported too.
    for (const Case& c : {Case{"0,0,0,850", false}, Case{"0,0,0,8500", true}, Case{"0,0,0,849", true}}) {
        bdae::SDatabaseSource source;
        source.version = c.version;
        writeModel("versioned.bdae", bdae::databaseImage(source));
        // Without this the banner of an earlier case would be counted in the next one.
        logger_->entries.clear();
        const CColladaDatabase database("versioned.bdae");
        ASSERT_TRUE(database) << c.version;
        const std::vector<std::string> warnings = linesAt(ELL_WARNING);
        if (!c.banner) {
            EXPECT_TRUE(warnings.empty()) << c.version;
            continue;
        }
        // This must stop the test when it fails, because the lines below index the vector without
        // a check.
        ASSERT_EQ(warnings.size(), 5u) << c.version;
        EXPECT_EQ(warnings[0], "- Error - Collada binary version check failed -----");
        EXPECT_EQ(warnings[1], "- Expected versions : 0,0,0,850");
        EXPECT_EQ(warnings[2], database.getFileName());
        EXPECT_EQ(warnings[3], c.version);
        EXPECT_EQ(warnings[4], "- The file will be loaded                         -");
    }
}

TEST_F(VersionCheckTest, TheFileNameIsKeptOnlyWithAStreamedRegion) {
    writeModel("plain.bdae", bdae::databaseImage(bdae::SDatabaseSource()));
    // The writer is driven by hand here because the streamed bytes have to be added between
    // writing the database and finishing the image.
    bdae::CImageWriter streamed;
    bdae::writeDatabase(streamed, bdae::SDatabaseSource());
    streamed.setStreamedBytes("keys that stay on disk");
    writeModel("streamed.bdae", streamed.finish());
    const CColladaDatabase plain("plain.bdae");
    const CColladaDatabase withStream("streamed.bdae");
    ASSERT_TRUE(plain && withStream);
    EXPECT_EQ(plain.getResFile()->getStreamedFileName(), "");
    EXPECT_EQ(withStream.getResFile()->getStreamedFileName(), withStream.getFileName());
    // The text has 22 characters; its terminating zero is not part of the streamed region.
    EXPECT_EQ(withStream.getResFile()->getStreamedSize(), 22u);
}

// A value stored with type 13 is an index into the images, which loading replaces by a reference
// to the image record.
bdae::SParameterSource sampler(const char* name, int32_t image) {
    return {name, 13, image};
}

TEST_F(VersionCheckTest, IndicesBecomeReferencesAndBadOnesNull) {
    bdae::SDatabaseSource source;
    source.images = {{"img0", "a.png"}, {"img1", "b.png"}};
    bdae::SEffectSource effect;
    effect.id = "fx";
    // With two images the valid indices are 0 and 1, so -1 and 2 lie just outside at either end.
    // The scalar has another type, and its 7 must survive although it would be a bad image index.
    effect.parameters[0] = {sampler("s0", 1), sampler("none", -1), sampler("far", 2), {"scalar", 6, 7}};
    // Filling a later list as well shows that binding does not stop after the first one.
    effect.parameters[4] = {sampler("last list", 0)};
    source.effects = {effect};
    bdae::SMaterialSource good;
    good.id = "good";
    good.effect = 0;
    good.parameters = {sampler("s", 0), sampler("none", -1)};
    // Only the id and the effect differ from the good material. The sole effect has index 0, so 3
    // points past the end.
    bdae::SMaterialSource badEffect = good;
    badEffect.id = "bad";
    badEffect.effect = 3;
    source.materials = {good, badEffect};
    source.geometries = {{"g0", 0}, {"g1", 0}};
    bdae::SControllerSource morph;
    morph.kind = ECK_MORPH;
    morph.id = "morph";
    // Two geometries exist: 1 and 0 are valid and swapped, to tell binding from plain counting,
    // while 9 and -1 have no target.
    morph.geometries = {1, 0, 9, -1};
    source.controllers = {morph};
    bdae::SNodeSource node;
    node.id = "emitter_node";
    // Two instances hang on one node, so the test can tell which of them an emitter is bound to.
    node.instances = {{7, "#first"}, {7, "#second"}};
    source.visualScenes = {{"scene", "Scene", {node}}};
    // The first two emitters name the same node and differ only in the number before the url: with
    // 0 the emitter stays unbound although the node exists. The third asks for binding, but no
    // node has its name.
    source.emitters = {
        {"bound", 1, "#emitter_node"}, {"unbound", 0, "#emitter_node"}, {"lost", 1, "#nowhere"}};
    writeModel("bound.bdae", bdae::databaseImage(source));

    const CColladaDatabase database("bound.bdae");
    ASSERT_TRUE(database);
    const SDatabaseRoot root = database.getRoot();
    EXPECT_EQ(root.i32(kRootBound), 1);
    const SResList images = root.getImages();
    // Two references lead to the cell holding the value. The third reads that cell as a reference,
    // which works only once binding has written over the index.
    const auto samplerTarget = [](const SResRecord& entry) {
        return entry.ref(kParameterValue).ref(0).ref(0);
    };
    const SResList effectParameters =
        SResList::of(root.getEffects()[0], kEffectParameterLists[0], kParameterSize);
    EXPECT_EQ(samplerTarget(effectParameters[0]), images[1]);
    EXPECT_FALSE(samplerTarget(effectParameters[1]));                     // -1
    EXPECT_FALSE(samplerTarget(effectParameters[2]));                     // past the images
    EXPECT_EQ(effectParameters[3].ref(kParameterValue).ref(0).i32(0), 7); // not a sampler: kept
    EXPECT_EQ(samplerTarget(SResList::of(root.getEffects()[0], kEffectParameterLists[4], kParameterSize)[0]),
              images[0]);

    const SResList materials = root.getMaterials();
    // The material's effect index 0 has become a reference to the record in the root's own effect
    // list.
    EXPECT_EQ(database.getMaterialEffect(materials[0]), root.getEffects()[0]);
    const SResList materialParameters = SResList::of(materials[0], kMaterialParameters, kParameterSize);
    EXPECT_EQ(samplerTarget(materialParameters[0]), images[0]);
    EXPECT_FALSE(samplerTarget(materialParameters[1]));
    EXPECT_FALSE(database.getMaterialEffect(materials[1]));
    // A material without an effect keeps its parameters as they are.
    EXPECT_EQ(
        SResList::of(materials[1], kMaterialParameters, kParameterSize)[0].ref(kParameterValue).ref(0).i32(0),
        0);

    // The list's reference lies 4 bytes into its field and the entries are 4 bytes apart, so the
    // morph's 1, 0, 9 and -1 are read at 0, 4, 8 and 12.
    const SResRecord indices = root.getControllers()[0].ref(kControllerData).ref(kControllerGeometries + 4);
    const SResList geometries = root.getGeometries();
    EXPECT_EQ(indices.ref(0), geometries[1]);
    EXPECT_EQ(indices.ref(4), geometries[0]);
    EXPECT_FALSE(indices.ref(8));
    EXPECT_FALSE(indices.ref(12));

    const SResList emitters = root.getEmitters();
    const SResRecord firstInstance = database.findNodeInScene("emitter_node").ref(kNodeInstances + 4).ref(4);
    // If this were null, the comparison with the emitter's target could succeed with null on both
    // sides.
    ASSERT_TRUE(firstInstance);
    EXPECT_STREQ(firstInstance.text(kInstanceUrl), "#first");
    EXPECT_EQ(emitters[0].ref(kEmitterBinding).ref(kEmitterBindingTarget), firstInstance);
    EXPECT_FALSE(emitters[1].ref(kEmitterBinding).ref(kEmitterBindingTarget));
    EXPECT_FALSE(emitters[2].ref(kEmitterBinding).ref(kEmitterBindingTarget));
}

TEST_F(VersionCheckTest, ExternalEffectsKeepTheirFileOnce) {
    bdae::SDatabaseSource library;
    library.effects = {bdae::SEffectSource{"shared_fx", {}}};
    writeModel("library.bdae", bdae::databaseImage(library));
    bdae::SDatabaseSource user;
    bdae::SMaterialSource first;
    first.id = "first";
    first.effect = -1;
    first.effectFile = "library.bdae";
    first.effectUrl = "#shared_fx";
    bdae::SMaterialSource second = first;
    second.id = "second";
    bdae::SMaterialSource unknown = first;
    unknown.id = "unknown";
    unknown.effectUrl = "#absent_fx";
    bdae::SMaterialSource missing = first;
    missing.id = "missing";
    missing.effectFile = "missing.bdae";
    // The first two share file and url, the third names an effect the library lacks, and the
    // fourth names a file that was not written.
    user.materials = {first, second, unknown, missing};
    writeModel("user.bdae", bdae::databaseImage(user));

    const CColladaDatabase database("user.bdae");
    ASSERT_TRUE(database);
    // Three materials name the library, yet it is held once, and the file that failed to open adds
    // no entry.
    ASSERT_EQ(database.getResFile()->getExternals().size(), 1u);
    const CResFile* library_file = database.getResFile()->getExternals()[0].get();
    const SResList materials = database.getRoot().getMaterials();
    const SResRecord effect = database.getMaterialEffect(materials[0]);
    // The effect is a record inside the library's own image, not a copy in the user's file, so it
    // is valid only while the library stays loaded.
    EXPECT_EQ(effect.getFile(), library_file);
    EXPECT_STREQ(effect.text(kId), "shared_fx");
    EXPECT_EQ(database.getMaterialEffect(materials[1]), effect);
    EXPECT_FALSE(database.getMaterialEffect(materials[2]));
    EXPECT_FALSE(database.getMaterialEffect(materials[3]));
    EXPECT_TRUE(logged(ELL_ERROR, "File : [missing.bdae] not found"));
    // The library stays loaded while the user lives, whatever unloads it.
    EXPECT_EQ(manager().unload("library.bdae", false), ERFU_IN_USE);
}

TEST_F(VersionCheckTest, ABoundImageIsNotBoundAgain) {
    bdae::SDatabaseSource source;
    // This differs from the expected version, yet no warning may appear: an image already marked
    // as bound skips the version check along with the binding.
    source.version = "1.0";
    source.bound = 1;
    source.animations.resize(1);
    writeModel("prebound.bdae", bdae::databaseImage(source));
    const CColladaDatabase database("prebound.bdae");
    ASSERT_TRUE(database);
    EXPECT_TRUE(linesAt(ELL_WARNING).empty());
    // The image has one animation, and the null applier shows that loading set nothing up for it.
    EXPECT_EQ(database.getResFile()->getValueApplier(0), nullptr);
}

} // namespace
