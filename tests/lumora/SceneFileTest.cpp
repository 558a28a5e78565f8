/*
 * Loads scene files from a sandbox bundle or from memory, saves them to memory and compares the
 * resulting trees as text. The text helpers assemble the XML, FileScene puts it on a file system
 * and makes managers that share that file system and one driver, and describe flattens a tree into
 * comparable lines. A round trip therefore goes from XML to a tree, to saved bytes and into a
 * second manager. Tests that check messages create their CapturingLogger before the scene, so that
 * it is in place when loading starts.
 */
#include "MemoryWriteFile.h"
#include "SceneTestNodes.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/scene/StaticMeshSceneNode.h"
#include "support/CapturingLogger.h"
#include "support/FsSandbox.h"
#include "support/NestedText.h"
#include "support/PngWriter.h"
#include "support/XmlEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

// The base attributes every node reads, so that nothing falls back to a zero scale or hidden.
std::string nodeAttributes(const std::string& name, const std::string& position,
                           const std::string& extra = "") {
    // The extra attributes go inside the same element, after the base ones. Child nodes do not
    // belong in there: callers append them behind the returned text.
    return "<attributes>\n"
           "  <string name=\"Name\" value=\"" +
           name + "\" />\n  <vector3d name=\"Position\" value=\"" + position +
           "\" />\n"
           "  <quaternion name=\"Rotation\" value=\"0, 0, 0, 1\" />\n"
           "  <vector3d name=\"Scale\" value=\"1, 1, 1\" />\n"
           "  <bool name=\"Visible\" value=\"true\" />\n" +
           extra + "</attributes>\n";
}

// The content is the node's attributes followed by any nested node elements, which become its
// children.
std::string node(const std::string& type, const std::string& content) {
    return "<node type=\"" + type + "\">\n" + content + "</node>\n";
}

// The target is the origin while islandScene puts the camera at (0, 5, 30), so the view direction
// has a length.
const std::string kCameraExtras = "<vector3d name=\"Target\" value=\"0, 0, 0\" />\n"
                                  "<vector3d name=\"UpVector\" value=\"0, 1, 0\" />\n"
                                  "<float name=\"Fovy\" value=\"1.2\" />\n"
                                  "<float name=\"ZNear\" value=\"1\" />\n"
                                  "<float name=\"ZFar\" value=\"500\" />\n";

// Holds eight nodes of known types, one of them nested, and two things the loader does not know:
// the type volcano, which has a child of its own, and the element weather. The attributes in front
// of the nodes belong to the root.
std::string islandScene() {
    return "<?xml version=\"1.0\"?>\n<vir_eroza>\n"
           "<attributes>\n<string name=\"Name\" value=\"island\" />\n"
           "<colorf name=\"AmbientLight\" value=\"0.25, 0.5, 0.75, 1\" />\n</attributes>\n" +
           node("empty", nodeAttributes("group", "1, 2, 3") +
                             node("camera", nodeAttributes("eye", "0, 5, 30", kCameraExtras))) +
           node("light", nodeAttributes("sun", "0, 50, 0")) + node("cube", nodeAttributes("box", "0, 0, 0")) +
           node("sphere", nodeAttributes("ball", "4, 0, 0")) +
           node("skyBox", nodeAttributes("sky", "0, 0, 0")) +
           node("terrain", nodeAttributes("hills", "-4, -1, -4",
                                          "<string name=\"Heightmap\" value=\"hills.png\" />\n"
                                          "<float name=\"TextureScale1\" value=\"2\" />\n")) +
           node("mesh", nodeAttributes("hull", "0, 0, 0")) +
           node("volcano",
                nodeAttributes("lava", "0, 0, 0") + node("empty", nodeAttributes("ash", "0, 0, 0"))) +
           "<weather kind=\"rain\" />\n</vir_eroza>\n";
}

// A scene manager over a recording driver, a culler and a file system on the sandbox's bundle.
struct FileScene {
    // The members, and with them the manager, exist before these files are written, so a file only
    // has to be there when a scene is loaded. The grey value of the height map equals x, which
    // makes the terrain rise from 0 to 16 along one axis.
    FileScene() {
        sandbox.write("bundle/hills.png", testsupport::encodePng(testsupport::makeGreyPng(
                                              17, 17, [](uint32_t x, uint32_t) { return x; })));
        // Written as UTF-8 with a byte order mark, so each load of this file also has to get past
        // the mark.
        sandbox.write("bundle/island.xml",
                      testsupport::encodeXmlText(islandScene(), testsupport::XmlEncoding::Utf8WithMark));
    }

    // A second manager from here starts with an empty tree but finds the same bundle, which the
    // reload tests need for the height map.
    boost::intrusive_ptr<CSceneManager> makeManager() {
        return new CSceneManager(driver, fileSystem, new CSceneGraphCuller());
    }

    // The order of these members matters: the file system is built on the sandbox, and makeManager
    // uses both the file system and the driver.
    testsupport::FsSandbox sandbox;
    boost::intrusive_ptr<io::IFileSystem> fileSystem{new io::CTwfFileSystem(sandbox.fs())};
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver{new testsupport::RecordingVideoDriver()};
    boost::intrusive_ptr<CSceneManager> manager = makeManager();
};

// Each node below the root in pre-order: its type, then its attributes as text.
void describe(const ISceneNode& node, io::IFileSystem& fileSystem, std::vector<std::string>& out) {
    // Skipping a debug node before the recursion leaves out its whole subtree, just as saving
    // does, so the lists before and after a round trip can be equal.
    for (const ISceneNode& child : node.getChildren()) {
        if (child.isDebugObject()) continue;
        // The type code is four characters packed into an integer; its bytes are copied in memory
        // order to make the start of the line.
        const uint32_t type = child.getType();
        std::string line(reinterpret_cast<const char*>(&type), 4);
        // A fresh set for each node, so that a line carries no attributes of the node before it.
        boost::intrusive_ptr<io::IAttributes> attributes = fileSystem.createEmptyAttributes(nullptr);
        child.serializeAttributes(attributes.get(), nullptr);
        for (uint32_t i = 0; i < attributes->getAttributeCount(); ++i)
            line += std::string(" ") + attributes->getAttributeName(static_cast<int32_t>(i)) + "=" +
                    attributes->getAttributeAsString(static_cast<int32_t>(i));
        // Added before the children are visited, which gives the pre-order.
        out.push_back(line);
        describe(child, fileSystem, out);
    }
}

// The root itself gets no line, so tests compare its name separately.
std::vector<std::string> describe(const CSceneManager& manager, io::IFileSystem& fileSystem) {
    std::vector<std::string> out;
    describe(*manager.getRootSceneNode(), fileSystem, out);
    return out;
}

// Text, hint and level must all match within one entry. The hint carries the detail, such as the
// unknown type or the file name.
bool logged(const testsupport::CapturingLogger& logger, const std::string& text, const std::string& hint,
            int level) {
    return std::any_of(logger.entries.begin(), logger.entries.end(),
                       [&](const testsupport::CapturingLogger::Entry& e) {
                           return e.text == text && e.hint == hint && e.level == level;
                       });
}

TEST(SceneFileTest, LoadsEveryKindAndDrawsAFrame) {
    testsupport::CapturingLogger logger;
    FileScene scene;
    // The unknown type and the unknown element are logged but do not make the load fail.
    ASSERT_TRUE(scene.manager->loadScene("island.xml"));
    EXPECT_STREQ(scene.manager->getRootSceneNode()->getName(), "island");
    EXPECT_EQ(scene.manager->getAmbientLight(), video::SColorf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_TRUE(logged(logger, "Could not create scene node of unknown type", "volcano", 1));
    EXPECT_TRUE(logged(logger, "Found unknown element in vovaduro scene file", "weather", 1));

    const char* const names[] = {"group", "eye", "sun", "box", "ball", "sky", "hills", "hull"};
    for (const char* name : names)
        EXPECT_TRUE(scene.manager->getSceneNodeFromName(name)) << name;
    // An unknown type is skipped together with everything below it, even children whose own type
    // is known.
    EXPECT_FALSE(scene.manager->getSceneNodeFromName("ash")); // inside the unknown type
    EXPECT_EQ(scene.manager->getSceneNodeFromName("eye")->getParent(),
              scene.manager->getSceneNodeFromName("group").get());
    // Nothing here sets a camera, so loading the camera node must have made it the active one.
    EXPECT_EQ(scene.manager->getActiveCamera(), scene.manager->getSceneNodeFromName("eye").get());
    // A cube is a static mesh node whose mesh is built by the loader, as the file names none.
    auto box = boost::dynamic_pointer_cast<CStaticMeshSceneNode>(scene.manager->getSceneNodeFromName("box"));
    ASSERT_TRUE(box && box->getMesh());
    auto hills = scene.manager->getSceneNodeFromName("hills");
    EXPECT_EQ(hills->getPosition(), core::vector3df(-4, -1, -4));

    // Leaves only the calls of the draw below to be counted.
    scene.driver->calls.clear();
    scene.manager->drawAll(boost::intrusive_ptr<ISceneNode>(), false, true);
    const std::vector<std::string>& calls = scene.driver->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setTransform projection"), calls.end());
    // The cube, the sphere and the terrain draw triangles; the sky box has no textured face to draw.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) {
                                // rfind with position 0 tests whether the call starts with the
                                // text. Draws without indices are left out; the hull, which names
                                // no mesh file, adds none to the count.
                                return call.rfind("draw type=6", 0) == 0 &&
                                       call.find("count=0") == std::string::npos;
                            }),
              3);
}

// Moves on by one character after a hit, so overlapping hits count: "aa" is found twice in "aaa".
size_t countOf(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

TEST(SceneFileTest, SavedSceneReloadsToTheSameTree) {
    FileScene scene;
    ASSERT_TRUE(scene.manager->loadScene("island.xml"));
    // The flag is set on the parent only. Both names contain "gizmo", so the single search below
    // shows that the child is left out of the file with its parent.
    boost::intrusive_ptr<ISceneNode> debug = scene.manager->addSceneNode("empty");
    debug->setName("gizmo");
    debug->setIsDebugObject(true);
    scene.manager->addSceneNode("empty", debug.get())->setName("gizmo-child");

    boost::intrusive_ptr<lumoratest::MemoryWriteFile> file(new lumoratest::MemoryWriteFile());
    ASSERT_TRUE(scene.manager->saveScene(file));
    const std::string& bytes = file->bytes;
    ASSERT_GE(bytes.size(), 4u);
    // The byte order mark of little-endian UTF-32. The explicit length is needed because the
    // literal contains zero bytes, at which a plain string would end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\x00\x00", 4));
    // Keeps the low byte of each character, so that the ASCII tags can be searched as ordinary
    // text.
    const std::string text = testsupport::lowBytesOfUtf32(bytes);
    // Each attributes element is written with an XML declaration of its own, besides the one at
    // the top of the file. The reload below shows that the loader accepts these inner
    // declarations.
    EXPECT_EQ(countOf(text, "<?xml"), 1 + countOf(text, "<attributes>"));
    EXPECT_EQ(text.find("gizmo"), std::string::npos);
    EXPECT_NE(text.find("<node type=\"terrain\">"), std::string::npos);
    EXPECT_NE(text.find("<materials>"), std::string::npos); // the sky box and the meshes have materials

    const std::vector<std::string> saved = describe(*scene.manager, *scene.fileSystem);
    boost::intrusive_ptr<CSceneManager> reloaded = scene.makeManager();
    // False leaves the bytes with the memory file they came from, which therefore has to outlive
    // the load.
    boost::intrusive_ptr<io::IReadFile> savedFile =
        new io::CMemoryReadFile(bytes.data(), static_cast<int32_t>(bytes.size()), "saved", false);
    ASSERT_TRUE(reloaded->loadScene(savedFile.get()));
    EXPECT_STREQ(reloaded->getRootSceneNode()->getName(), "island");
    EXPECT_EQ(describe(*reloaded, *scene.fileSystem), saved);
    // Eight lines, one for each known node in islandScene. Without this check two empty lists
    // would also count as equal.
    EXPECT_EQ(saved.size(), 8u);
}

// Callers often pass a temporary string, so the text is copied and the read file takes over the
// copy; that is what the true stands for. An empty text gives a file of size 0.
boost::intrusive_ptr<io::IReadFile> textFile(const std::string& text) {
    char* copy = new char[text.size()];
    std::copy(text.begin(), text.end(), copy);
    return new io::CMemoryReadFile(copy, static_cast<int32_t>(text.size()), "scene.xml", true);
}

// The node inside the wrong outer element is well formed, yet nothing may be added to the tree. An
// empty file fails in the same way.
TEST(SceneFileTest, FileWithoutTheSceneElementAnswersFalse) {
    FileScene scene;
    EXPECT_FALSE(scene.manager->loadScene(
        textFile("<world>" + node("empty", nodeAttributes("lost", "0, 0, 0")) + "</world>").get()));
    EXPECT_TRUE(scene.manager->getRootSceneNode()->getChildren().empty());
    EXPECT_FALSE(scene.manager->loadScene(textFile("").get()));
}

TEST(SceneFileTest, MissingFilesAreReported) {
    testsupport::CapturingLogger logger;
    FileScene scene;
    EXPECT_FALSE(scene.manager->loadScene("nowhere.xml"));
    EXPECT_TRUE(logged(logger, "Unable to open scene file", "nowhere.xml", 3));
    // The cast selects the overload that takes an open file instead of a name.
    EXPECT_FALSE(scene.manager->loadScene(static_cast<io::IReadFile*>(nullptr)));
    EXPECT_FALSE(scene.manager->saveScene(io::WriteFilePtr()));
}

// A materials element holds attributes elements too, and those must not be read as the attributes
// of the node around them. A node without a type is reported and skipped while the load still
// succeeds.
TEST(SceneFileTest, TypelessNodesAndMaterialsChangeNothing) {
    testsupport::CapturingLogger logger;
    FileScene scene;
    const std::string text =
        "<vir_eroza>" +
        node("empty", nodeAttributes("kept", "1, 1, 1") + "<materials>" + nodeAttributes("no", "9, 9, 9") +
                          nodeAttributes("never", "8, 8, 8") + "</materials>") +
        "<node>" + nodeAttributes("typeless", "0, 0, 0") + "</node></vir_eroza>";
    EXPECT_TRUE(scene.manager->loadScene(textFile(text).get()));
    auto kept = scene.manager->getSceneNodeFromName("kept");
    ASSERT_TRUE(kept);
    // The positions 9, 9, 9 and 8, 8, 8 from the materials element would show up here if they
    // reached the node.
    EXPECT_EQ(kept->getPosition(), core::vector3df(1, 1, 1));
    EXPECT_EQ(scene.manager->getRootSceneNode()->getChildren().size(), 1u);
    // With no type given, the hint is the empty string.
    EXPECT_TRUE(logged(logger, "Could not create scene node of unknown type", "", 1));
    // Loading again adds the nodes again.
    EXPECT_TRUE(scene.manager->loadScene(textFile(text).get()));
    EXPECT_EQ(scene.manager->getRootSceneNode()->getChildren().size(), 2u);
}

// Gives every node a "Tag" of its name and keeps what it is told.
class TaggingSerializer : public ISceneUserDataSerializer {
public:
    explicit TaggingSerializer(io::IFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // Records the name at the moment of the call, so the list also shows that the node's
    // attributes were read before it was announced.
    void onCreateNode(ISceneNode* node) override { created.push_back(node->getName()); }
    void onReadUserData(ISceneNode* node, io::IAttributes* userData) override {
        read.push_back(std::string(node->getName()) + ":" + userData->getAttributeAsString("Tag"));
    }
    // Called while saving. The tag is made from the name, so a tag that came back to the wrong
    // node would be noticed in the read list.
    boost::intrusive_ptr<io::IAttributes> createUserData(const ISceneNode* node) override {
        boost::intrusive_ptr<io::IAttributes> data = fileSystem_.createEmptyAttributes(nullptr);
        data->addString("Tag", (std::string("tag-") + node->getName()).c_str(), false);
        return data;
    }

    std::vector<std::string> created;
    std::vector<std::string> read;

private:
    // Only a reference is kept, so the file system must outlive the serializer.
    io::IFileSystem& fileSystem_;
};

TEST(SceneFileTest, UserDataTravelsWithTheNodes) {
    FileScene scene;
    scene.manager->getRootSceneNode()->setName("root");
    scene.manager->addSceneNode("empty")->setName("a");
    scene.manager->addSceneNode("empty", scene.manager->getSceneNodeFromName("a").get())->setName("b");
    TaggingSerializer writing(*scene.fileSystem);
    boost::intrusive_ptr<lumoratest::MemoryWriteFile> file(new lumoratest::MemoryWriteFile());
    // The root takes part as well: its user data is saved and read like that of the other nodes.
    ASSERT_TRUE(scene.manager->saveScene(file, &writing));

    boost::intrusive_ptr<CSceneManager> reloaded = scene.makeManager();
    TaggingSerializer reading(*scene.fileSystem);
    ASSERT_TRUE(reloaded->loadScene(textFile(file->bytes).get(), &reading));
    // User data arrives on the way down, a parent before its children.
    EXPECT_EQ(reading.read, (std::vector<std::string>{"root:tag-root", "a:tag-a", "b:tag-b"}));
    // Creation is announced on the way up: a node is reported once its children are complete, so b
    // comes before a and the root comes last.
    EXPECT_EQ(reading.created, (std::vector<std::string>{"b", "a", "root"}));
}

TEST(SceneFileTest, ASavedSceneCutAnywhereLoadsWithoutReadingPastIt) {
    FileScene scene;
    ASSERT_TRUE(scene.manager->loadScene("island.xml"));
    boost::intrusive_ptr<lumoratest::MemoryWriteFile> file(new lumoratest::MemoryWriteFile());
    ASSERT_TRUE(scene.manager->saveScene(file));
    const std::string bytes = file->bytes;
    const std::string text = testsupport::lowBytesOfUtf32(bytes);
    // Counted in characters, while the cuts are in bytes. A cut at 1001 leaves (1001 - 4) / 4 =
    // 249 whole characters after the four-byte mark, and the load succeeds only if the start tag
    // ends within them.
    const size_t rootEnd = text.find("<vir_eroza>") + std::string("<vir_eroza>").size();
    // The first three cuts leave 1, 2 and 3 bytes of a character. The other two also fall inside a
    // character, one in the middle of the file and one just before its end.
    for (size_t cut : {size_t(1001), size_t(1002), size_t(1003), bytes.size() / 2 + 1, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        boost::intrusive_ptr<CSceneManager> reloaded = scene.makeManager();
        // A separate copy, so the bytes after the cut are not in the buffer being read.
        const std::string head = bytes.substr(0, cut);
        boost::intrusive_ptr<io::IReadFile> cutFile =
            new io::CMemoryReadFile(head.data(), static_cast<int32_t>(head.size()), "cut", false);
        // The scene element counts as read once its whole start tag arrived.
        EXPECT_EQ(reloaded->loadScene(cutFile.get()), rootEnd <= (cut - 4) / 4);
    }
}

TEST(SceneFileTest, NodesNestedTooDeeplyAreRefusedWithALogLine) {
    testsupport::CapturingLogger logger;
    FileScene scene;
    // 50000 levels would be far too deep for a recursion without a limit, both when loading and
    // when the tree is destroyed.
    const std::string text =
        "<vir_eroza>" + testsupport::nestedText(50000, "<node type=\"empty\">", "</node>") + "</vir_eroza>";
    // The measured time covers the load, the walk down the tree and its destruction.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(scene.manager->loadScene(textFile(text).get()));
    EXPECT_TRUE(logger.contains("Scene file nodes nested too deeply"));
    size_t depth = 0;
    // Follows the first child from level to level. Each node here has at most one child, so the
    // count is the depth below the root.
    for (const ISceneNode* node = scene.manager->getRootSceneNode(); !node->getChildren().empty();
         node = &node->getChildren().front())
        ++depth;
    EXPECT_EQ(depth, 256u); // the nodes read before the refusal stay
    // Lets go of the manager inside the measured time, so that a slow teardown of the deep tree
    // would be noticed too.
    scene.manager = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

} // namespace
