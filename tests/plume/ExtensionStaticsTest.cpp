// The static methods of the package "twuic.extensions" that the game's ActionScript 3 movies declare
// run as the movie object's natives instead of their byte code.
#include "plume/fx/FlashFX.h"
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kExactFit = 0;

// Answers every text id with "text of " and the id, and keeps the sounds it was asked to play.
class TextFX : public plume::FlashFX {
public:
    // The returned pointer refers to text_, so it holds until the next call. The first argument is
    // ignored, and a null id gives "text of " alone.
    const char* getString(const char*, const char* id) override {
        text_ = std::string("text of ") + (id ? id : "");
        return text_.c_str();
    }
    // Notes the name and reports success without playing anything; a null name is kept as an empty
    // string.
    bool startSound(SoundEvent& sound) override {
        sounds.push_back(sound.name ? sound.name : "");
        return true;
    }
    std::vector<std::string> sounds;

private:
    std::string text_;
};

// A static method whose byte code traces that it ran.
std::string byteCode(const std::string& name) {
    // The body leaves two signs: it traces "bytecode " with its name, and it returns the string
    // "bytecode". A test can thus tell whether the body ran and whose result the caller got.
    return "method " + name + " params=*\nfindpropstrict trace\npushstring \"bytecode " + name +
           "\"\ncallpropvoid trace 1\npushstring \"bytecode\"\nreturnvalue\nend\n";
}

// A movie whose main class calls the statics of the classes in `classes` from its constructor.
std::string movie(const std::string& calls, const std::string& classes) {
    // Builds the movie's source text. The class Main is tied to symbol 0, so its constructor, and
    // with it the given calls, runs when the movie starts. The method names used in the class text
    // must match the bodies added here.
    return "movie width=200 height=100\nattributes 8\nabc main\n"
           "method entry\nreturnvoid\nend\nmethod empty\nreturnvoid\nend\n" +
           byteCode("getString") + byteCode("assert") + byteCode("playSound") + byteCode("bounds") +
           byteCode("other") + byteCode("getString2") +
           "method ctor\ngetlocal_0\npushscope\ngetlocal_0\nconstructsuper 0\n" + calls +
           "\nreturnvoid\nend\n" + classes +
           "class Main extends flash.display::MovieClip init=ctor cinit=empty\nend\n"
           "script init=entry\ntrait class Main id=1\nend\nendabc\nsymbol 0 Main\nshowframe\nend\n";
}

// Covers both ways a static can miss having a native: "other" is in the right package but is not a
// known name, and elsewhere::Text has the right class and method name in another package. The
// latter uses getString2 so that its trace differs.
constexpr char kExtensionClasses[] =
    "class twuic.extensions::Text init=empty cinit=empty\nstatic method getString getString\nend\n"
    "class twuic.extensions::Debug init=empty cinit=empty\nstatic method assert assert\nend\n"
    "class twuic.extensions::Sound init=empty cinit=empty\nstatic method playSound playSound\n"
    "static method other other\nend\n"
    "class twuic.extensions::Device init=empty cinit=empty\nstatic method getViewportBounds bounds\nend\n"
    "class elsewhere::Text init=empty cinit=empty\nstatic method getString getString2\nend\n";

// Plays a small generated movie in a player whose host records traced lines and whose callbacks
// are the TextFX above.
class ExtensionStaticsTest : public ::testing::Test {
protected:
    // Builds the lookup tables before a movie is loaded, as scripts run during play() rely on
    // them.
    ExtensionStaticsTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    ~ExtensionStaticsTest() override {
        // Ends the player first, so that it is gone before the tables it uses are cleared.
        fx.reset();
        plume::clearNatives();
        plume::clearStandardMembers();
    }
    // The lines the movie traced while loading and playing its first frame.
    std::vector<std::string> play(const std::string& calls, int screenWidth = 200, int screenHeight = 100) {
        std::string swf, error;
        // Uses EXPECT_TRUE since an ASSERT macro needs a function returning void; the compiler's
        // error text is shown on failure.
        EXPECT_TRUE(swf::compileSwfText(movie(calls, kExtensionClasses), &swf, &error)) << error;
        // The host must know the file before load() asks for it by name.
        host.addFile("ext.swf", swf);
        fx->load("ext.swf");
        fx->setViewport(0, 0, screenWidth, screenHeight, kExactFit);
        // Moves no time forward, yet lets the first frame and its constructor code run.
        fx->update(0);
        std::vector<std::string> traced;
        for (const auto& line : host.lines)
            traced.push_back(line.text);
        return traced;
    }

    testsupport::PlumeRecordingHost host;
    std::unique_ptr<TextFX> fx = std::make_unique<TextFX>();
};

TEST_F(ExtensionStaticsTest, TheDeclaredStaticsRunAsNativesAndOthersKeepTheirByteCode) {
    // Each call would leave a "bytecode" line if its body ran. The title and the results of both
    // getString calls are passed to trace by the movie itself, so a native's return value shows up
    // as well.
    const std::vector<std::string> traced =
        play("findpropstrict trace\ngetlex twuic.extensions::Text\npushstring \"title\"\n"
             "callproperty getString 1\ncallpropvoid trace 1\n"
             "getlex twuic.extensions::Debug\npushfalse\ncallpropvoid assert 1\n"
             "getlex twuic.extensions::Sound\npushstring \"EVT_TAP\"\ncallpropvoid playSound 1\n"
             "getlex twuic.extensions::Sound\ncallpropvoid other 0\n"
             "findpropstrict trace\ngetlex elsewhere::Text\npushstring \"title\"\n"
             "callproperty getString 1\ncallpropvoid trace 1");
    // assert and playSound leave no line, so their bodies did not run. The last two lines both
    // come from elsewhere::Text: first its body's own trace, then the string it returned.
    const std::vector<std::string> expected = {"text of title\n", "bytecode other\n", "bytecode getString2\n",
                                               "bytecode\n"};
    EXPECT_EQ(traced, expected);
    // Shows that playSound was not merely skipped: its argument reached startSound.
    EXPECT_EQ(fx->sounds, std::vector<std::string>{"EVT_TAP"});
}

TEST_F(ExtensionStaticsTest, TheViewportBoundsAreARectangleInMovieCoordinates) {
    // Keeps the rectangle in local 1 and traces its width and height. The screen is 400 by 200,
    // twice the movie's 200 by 100, so an answer in screen pixels would read 400 and 200.
    const std::vector<std::string> traced =
        play("getlex twuic.extensions::Device\ncallproperty getViewportBounds 0\nsetlocal_1\n"
             "findpropstrict trace\ngetlocal_1\ngetproperty width\ncallpropvoid trace 1\n"
             "findpropstrict trace\ngetlocal_1\ngetproperty height\ncallpropvoid trace 1",
             400, 200);
    EXPECT_EQ(traced, (std::vector<std::string>{"200\n", "100\n"})) << "the whole movie, whatever the screen";
}

} // namespace
