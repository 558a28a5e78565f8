#include "twf/ftp/FtpServer.h"
#include "twf/app/App.h"
#include "twf/app/FtpThread.h"

#include "support/AppFixture.h"
#include "support/FtpTestClient.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::FtpTestClient;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A served folder "root" with a file, a dot file and a folder; "outside.txt" and a link to it lie
// beside and inside it.
class FtpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.file("root");
        mkdir(root_.c_str(), 0755);
        mkdir((root_ + "/sub").c_str(), 0755);
        writeFile(root_ + "/hello.txt", "hello over the wire\n");
        writeFile(root_ + "/.hidden", "secret");
        writeFile(temp_.file("outside.txt"), "not served");
        ASSERT_EQ(symlink(temp_.file("outside.txt").c_str(), (root_ + "/link-out").c_str()), 0);
    }
    void TearDown() override { stopServer(); }

    void startServer(const twf::FtpOptions& options) {
        server_ = std::make_unique<twf::FtpServer>(root_, options);
        ASSERT_TRUE(server_->listen(0));
        thread_ = std::thread([this] { server_->serve(); });
    }
    void stopServer() {
        if (!server_) return;
        server_->stop();
        thread_.join();
        server_.reset();
    }
    void connectAndLogin() {
        ASSERT_TRUE(client_.connect(server_->port()));
        ASSERT_TRUE(client_.login());
    }

    testsupport::TempDir temp_;
    std::string root_;
    std::unique_ptr<twf::FtpServer> server_;
    std::thread thread_;
    FtpTestClient client_;
};

TEST_F(FtpServerTest, RetrievesStoresAndListsFilesAfterAnyLogin) {
    startServer({});
    connectAndLogin();
    EXPECT_EQ(client_.command("SYST"), 215);
    EXPECT_EQ(client_.command("TYPE I"), 200);
    std::string received;
    EXPECT_EQ(client_.download("RETR hello.txt", &received), 226);
    EXPECT_EQ(received, "hello over the wire\n");
    EXPECT_EQ(client_.command("SIZE hello.txt"), 213);
    EXPECT_EQ(client_.lastReply(), "213 20");

    EXPECT_EQ(client_.upload("STOR sub/new.bin", std::string("bytes\0and\r\nmore", 15)), 226);
    EXPECT_EQ(readFile(root_ + "/sub/new.bin"), std::string("bytes\0and\r\nmore", 15));

    EXPECT_EQ(client_.download("NLST", &received), 226);
    EXPECT_EQ(received, "hello.txt\r\nlink-out\r\nsub\r\n");
    EXPECT_EQ(client_.download("LIST -la", &received), 226);
    EXPECT_NE(received.find(" 20 "), std::string::npos);
    EXPECT_NE(received.find("hello.txt\r\n"), std::string::npos);
    EXPECT_EQ(received.find(".hidden"), std::string::npos);
    EXPECT_EQ(received.substr(0, 1), "-");                // "hello.txt" sorts first: a plain file
    EXPECT_NE(received.find("\r\nd"), std::string::npos); // and "sub" is a folder
    EXPECT_EQ(client_.command("QUIT"), 221);
}

TEST_F(FtpServerTest, FoldersAreWalkedMadeAndRemoved) {
    startServer({});
    connectAndLogin();
    EXPECT_EQ(client_.command("CWD sub"), 250);
    EXPECT_EQ(client_.command("PWD"), 257);
    EXPECT_EQ(client_.lastReply(), "257 \"/sub\" is the current folder");
    EXPECT_EQ(client_.command("MKD made"), 257);
    EXPECT_TRUE(exists(root_ + "/sub/made"));
    EXPECT_EQ(client_.command("RMD made"), 250);
    EXPECT_FALSE(exists(root_ + "/sub/made"));
    EXPECT_EQ(client_.command("CDUP"), 250);
    EXPECT_EQ(client_.command("DELE hello.txt"), 250);
    EXPECT_FALSE(exists(root_ + "/hello.txt"));
}

TEST_F(FtpServerTest, CommandsBeforeLoginAndTransfersBeforePasvAreRefused) {
    startServer({});
    ASSERT_TRUE(client_.connect(server_->port()));
    EXPECT_EQ(client_.command("PASS early"), 503);
    EXPECT_EQ(client_.command("PWD"), 530);
    ASSERT_TRUE(client_.login());
    EXPECT_EQ(client_.command("RETR hello.txt"), 425);
    EXPECT_EQ(client_.command("PORT 127,0,0,1,10,10"), 502);
}

TEST_F(FtpServerTest, PathsLeavingTheRootAreRefused) {
    startServer({});
    connectAndLogin();
    struct Case {
        const char* line;
        int code;
    };
    const std::string outside = temp_.file("outside.txt");
    const Case cases[] = {
        {"CWD ..", 550},        {"CWD /..", 550},
        {"CWD sub/../..", 550}, {"SIZE ../outside.txt", 550},
        {"SIZE link-out", 550}, {"DELE ../outside.txt", 550},
        {"DELE link-out", 550}, {"MKD ../made", 550},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(client_.command(entry.line), entry.code) << entry.line;
    std::string received;
    EXPECT_EQ(client_.download("RETR ../outside.txt", &received), 550);
    EXPECT_EQ(client_.download("RETR link-out", &received), 550);
    // Absolute paths are seen from the root: the outside file's own path is not found in it.
    EXPECT_EQ(client_.download("RETR " + outside, &received), 550);
    EXPECT_EQ(client_.upload("STOR ../stored.txt", "x"), 553);
    EXPECT_EQ(client_.upload("STOR link-out", "x"), 553);
    EXPECT_EQ(readFile(outside), "not served");
    EXPECT_FALSE(exists(temp_.file("stored.txt")));
    EXPECT_FALSE(exists(temp_.file("made")));
}

TEST_F(FtpServerTest, DotFilesAreListedOnlyWhenAllowed) {
    twf::FtpOptions options;
    options.allowDotFiles = true;
    startServer(options);
    connectAndLogin();
    std::string received;
    EXPECT_EQ(client_.download("NLST", &received), 226);
    EXPECT_EQ(received, ".hidden\r\nhello.txt\r\nlink-out\r\nsub\r\n");
}

TEST_F(FtpServerTest, CustomerProofKeepsTheRoot) {
    rmdir((root_ + "/sub").c_str());
    twf::FtpOptions options;
    options.customerProof = true;
    startServer(options);
    connectAndLogin();
    EXPECT_EQ(client_.command("RMD /"), 550);
    EXPECT_EQ(client_.command("RMD sub/.."), 550);
    EXPECT_EQ(client_.command("DELE /"), 550);
    EXPECT_TRUE(exists(root_));
}

TEST_F(FtpServerTest, StopEndsTheServerWhileAClientIsConnected) {
    startServer({});
    connectAndLogin();
    const auto started = std::chrono::steady_clock::now();
    stopServer();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(client_.command("NOOP"), 0);
}

// Holds a loopback port taken so that the server cannot listen on it.
class TakenPort {
public:
    TakenPort() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(socket_, 1);
        socklen_t length = sizeof(address);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~TakenPort() { close(socket_); }
    uint16_t port() const { return port_; }

private:
    int socket_;
    uint16_t port_ = 0;
};

TEST(FtpdMainTest, ReturnsWhenThePortIsTakenAndTheThreadStopsPromptly) {
    TakenPort taken;
    ASSERT_NE(taken.port(), 0);
    setenv("FABLEMOOR_FTP_PORT", std::to_string(taken.port()).c_str(), 1);
    testsupport::TempDir root;
    char program[] = "ftpd";
    char* arguments[] = {program, nullptr};
    EXPECT_EQ(ftpd_main(1, arguments, root.path().c_str()), 1);

    // The thread keeps retrying the taken port until it is stopped (timed on the wall clock).
    twf::FtpThread thread;
    ASSERT_TRUE(thread.begin(root.path().c_str(), twf::THREAD_PRIORITY_NORMAL));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto started = std::chrono::steady_clock::now();
    thread.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(thread.getState(), twf::Thread::STATE_NOT_RUNNING);
    unsetenv("FABLEMOOR_FTP_PORT");
}

// Points FABLEMOOR_FTP_PORT at a loopback port that was free a moment ago.
class FreePortSetting {
public:
    FreePortSetting() {
        TakenPort probe;
        port_ = probe.port();
        setenv("FABLEMOOR_FTP_PORT", std::to_string(port_).c_str(), 1);
    }
    ~FreePortSetting() { unsetenv("FABLEMOOR_FTP_PORT"); }
    uint16_t port() const { return port_; }

private:
    uint16_t port_ = 0;
};

// The thread needs a moment to start listening.
bool connectSoon(FtpTestClient& client, uint16_t port) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (client.connect(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(FtpdMainTest, ThreadServesTheRootUntilStopped) {
    testsupport::TempDir root;
    writeFile(root.file(".profile"), "dot");
    FreePortSetting setting;
    twf::FtpThread thread;
    ASSERT_TRUE(thread.begin(root.path().c_str(), twf::THREAD_PRIORITY_NORMAL));
    FtpTestClient client;
    ASSERT_TRUE(connectSoon(client, setting.port()));
    ASSERT_TRUE(client.login());
    std::string received;
    EXPECT_EQ(client.download("NLST", &received), 226); // the thread allows dot files
    EXPECT_EQ(received, ".profile\r\n");
    EXPECT_EQ(client.command("RMD /"), 550); // and keeps the root
    thread.stop();
}

class FtpApp : public twf::App {
public:
    bool onEvent(twf::CoreEvent&) override { return false; }
};

TEST(FtpAppTest, InitStartsTheServerOnTheHomeFolderWhenAskedAndTheAppStopsIt) {
    testsupport::AppEnvironment environment;
    FreePortSetting setting;
    {
        FtpApp app;
        twf::CreationSettings settings;
        settings.ftpServer = true;
        ASSERT_TRUE(app.init(settings));
        FtpTestClient client;
        ASSERT_TRUE(connectSoon(client, setting.port()));
        ASSERT_TRUE(client.login());
        const std::string& bundle = environment.bundlePath();
        const std::string bundleName = bundle.substr(bundle.find_last_of('/') + 1);
        EXPECT_EQ(client.command("CWD " + bundleName), 250); // the home folder holds the bundle
    }
    FtpTestClient late;
    EXPECT_FALSE(late.connect(setting.port()));
}

TEST(FtpAppTest, NoServerUnlessAsked) {
    testsupport::AppEnvironment environment;
    FreePortSetting setting;
    FtpApp app;
    twf::CreationSettings settings;
    ASSERT_TRUE(app.init(settings));
    // No server answers within the time a started one takes to listen.
    FtpTestClient client;
    EXPECT_FALSE(connectSoon(client, setting.port()));
}

} // namespace
