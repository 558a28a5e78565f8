// The portal socket's operations beside its HTTP exchange: listening and accepting, datagrams,
// broadcasts and the local addresses, all on the loopback.
#include "PlayerClientFixture.h"
#include "support/LogCapture.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>

namespace portaltest {
namespace {

using PhoneSocket = twlive::TWXPlayerSocket;
using PadSocket = twlive::TWXPlayerSocketIPad;
using testsupport::LogCapture;

constexpr char kLoopback[] = "127.0.0.1";

// Waits (20 s of real time at most) until the socket has something to read.
template <class Socket> bool Readable(Socket& socket) {
    // Select is asked again and again because data on the loopback still takes a moment to arrive.
    // The template serves the phone and the pad class alike.
    return testsupport::WaitUntil([&] { return socket.Select(Socket::SELECT_READ) > 0; });
}

// A stream socket listening on the loopback, at the port it was given.
template <class Socket> int32_t Listen(Socket& socket) {
    // The checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    // A failed step therefore shows up again in the caller.
    EXPECT_EQ(socket.CreateTcpSocket(), 1);
    // Port 0 lets the system pick a free port, and Bind returns the one it picked. No fixed port
    // is needed, so tests cannot collide over one.
    const int32_t port = socket.Bind(kLoopback, 0);
    EXPECT_GT(port, 0);
    EXPECT_EQ(socket.Listen(4), 1);
    return port;
}

std::string Received(int count, const char* buffer) {
    // The count sets the length, so nothing relies on a closing zero in the buffer. An error or an
    // empty read gives "", which fails the comparison with the expected text.
    return count > 0 ? std::string(buffer, size_t(count)) : std::string();
}

// Compares the beginning alone, for messages that end in an error number which differs between
// systems.
bool LoggedStartingWith(const LogCapture& log, const std::string& start) {
    for (const std::string& text : log.textsOf(twf::kStandardOutput))
        if (text.rfind(start, 0) == 0) return true;
    return false;
}

// Adds nothing of its own. The clock, the lookup counter, the host name and the switch for
// resolving come from the base fixture.
class PortalSocketTest : public PlayerClientTest {};

TEST_F(PortalSocketTest, AListenerAcceptsAConnectionWithItsPeersAddressAndPort) {
    PadSocket listener("", 0, nullptr);
    const int32_t port = Listen(listener);
    EXPECT_EQ(listener.GetSocketType(), PadSocket::STREAM);
    EXPECT_EQ(listener.GetLocalPort(), port);

    PhoneSocket client("", 0, nullptr);
    ASSERT_EQ(client.CreateTcpSocket(), 1);
    // The connect may not finish in one call, so it is repeated until it returns 1.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return client.ConnectTo(kLoopback, port) == 1; }));
    EXPECT_EQ(client.GetConnectState(), PhoneSocket::CONNECTED);
    // A waiting connection makes the listener readable; waiting for that first means Accept has
    // something to take.
    ASSERT_TRUE(Readable(listener));
    EXPECT_TRUE(listener.IsSelected());
    const std::unique_ptr<PadSocket> connection = listener.Accept();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetPeerAddress(), kLoopback);
    // The client never chose a port, so the two ends are matched through the one the system gave
    // it.
    EXPECT_EQ(connection->GetPeerPort(), client.GetLocalPort());
    EXPECT_EQ(connection->GetSocketType(), PadSocket::STREAM);
    // The accepted socket starts out as IDLE, although it can be read from straight away.
    EXPECT_EQ(connection->GetState(), PadSocket::IDLE);

    EXPECT_EQ(client.Send("ping", 4), 4);
    ASSERT_TRUE(Readable(*connection));
    char buffer[16] = {};
    EXPECT_EQ(Received(connection->Recv(buffer, sizeof buffer), buffer), "ping");
    // Nothing waits on the listener now: an accept without a socket gives none.
    PadSocket closed("", 0, nullptr);
    EXPECT_EQ(closed.Accept(), nullptr);
}

TEST_F(PortalSocketTest, BindTakesTheNextPortWhileOneIsInUse) {
    PhoneSocket holder("", 0, nullptr);
    const int32_t taken = Listen(holder);
    PhoneSocket second("", 0, nullptr);
    ASSERT_EQ(second.CreateTcpSocket(), 1);
    const int32_t bound = second.Bind(kLoopback, taken);
    // A higher port is all that can be expected: the one right after may be in use by another
    // process.
    EXPECT_GT(bound, taken);
    EXPECT_EQ(second.GetLocalPort(), bound);
    PhoneSocket third("", 0, nullptr);
    ASSERT_EQ(third.CreateTcpSocket(), 1);
    // An address that cannot be parsed fails with -1 and does not set off the search for a free
    // port.
    EXPECT_EQ(third.Bind("not an address", taken), -1);
    LogCapture log;
    EXPECT_EQ(third.Listen(4), 1); // unbound: the system gives it a port of its own
    PhoneSocket none("", 0, nullptr);
    // No descriptor was created here, so Listen returns 0 and writes the failure to the log.
    EXPECT_EQ(none.Listen(4), 0);
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "Listen failed!\n"));
}

TEST_F(PortalSocketTest, AConnectionToANameOrAnAddressFailsWhereNothingAnswers) {
    int32_t freed = 0;
    {
        PhoneSocket probe("", 0, nullptr);
        freed = Listen(probe); // closed at the end of the block: nothing listens there any more
    }
    PhoneSocket refused("", 0, nullptr);
    ASSERT_EQ(refused.CreateTcpSocket(), 1);
    // The refusal may show itself only in a later call, so the connect is repeated until the
    // socket reports that it failed.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        refused.ConnectTo(kLoopback, freed);
        return refused.IsFailed();
    }));
    EXPECT_EQ(refused.GetConnectState(), PhoneSocket::CONNECT_FAILED);
    // A failed connect also gives up its descriptor, so the socket has to be created anew before
    // another try.
    EXPECT_EQ(refused.GetDescriptor(), -1);

    PhoneSocket unparsed("", 0, nullptr);
    ASSERT_EQ(unparsed.CreateTcpSocket(), 1);
    // Three parts are not accepted as a dotted address, and the socket fails at once without
    // anything to wait for.
    EXPECT_EQ(unparsed.ConnectTo("127.0.0", freed), 0);
    EXPECT_TRUE(unparsed.IsFailed());

    resolves = false; // the name never resolves: the connect gives up 10,000 ms after its lookup began
    LogCapture log;
    PadSocket unknown("", freed, nullptr);
    ASSERT_EQ(unknown.CreateTcpSocket(), 1);
    EXPECT_EQ(unknown.ConnectByName(kHost), 0);
    // The lookup must have begun before the clock is moved, because the 10,000 ms are counted from
    // its start.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lookups.load() == 1; }));
    // At 9,999 ms the connect is still pending; one more makes 10,000 and it fails. ConnectByName
    // returns 0 in both states, so IsFailed() is what tells them apart.
    now += 9999;
    EXPECT_EQ(unknown.ConnectByName(kHost), 0);
    EXPECT_FALSE(unknown.IsFailed());
    now += 1;
    EXPECT_EQ(unknown.ConnectByName(kHost), 0);
    EXPECT_TRUE(unknown.IsFailed());
    // The repeated calls share the one lookup and do not start new ones.
    EXPECT_EQ(lookups.load(), 1);
    EXPECT_TRUE(LoggedStartingWith(log, "CIPhoneSocketIPad::ConnectByName(): GetHostByName() err = "));
}

TEST_F(PortalSocketTest, ConnectByNameFindsTheHostThroughTheCache) {
    PhoneSocket listener("", 0, nullptr);
    const int32_t port = Listen(listener);
    // ConnectByName takes a host and no port, so the port has to be given to the constructor.
    PhoneSocket client("", port, nullptr);
    ASSERT_EQ(client.CreateTcpSocket(), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return client.ConnectByName(kHost) == 1; }));
    ASSERT_TRUE(Readable(listener));
    EXPECT_NE(listener.Accept(), nullptr);
    // However many calls the connect needed, the name was looked up once.
    EXPECT_EQ(lookups.load(), 1);
}

TEST_F(PortalSocketTest, DatagramsGoToAnAddressAndComeBackWithTheirSender) {
    PadSocket receiver("", 0, nullptr);
    ASSERT_EQ(receiver.CreateUdpSocket(), 1);
    EXPECT_EQ(receiver.GetSocketType(), PadSocket::DATAGRAM);
    const int32_t to = receiver.Bind(kLoopback, 0);
    PhoneSocket sender("", 0, nullptr);
    ASSERT_EQ(sender.CreateUdpSocket(), 1);
    // The sender is bound too, so its port is known and can be compared with the one the receiver
    // reports.
    const int32_t from = sender.Bind(kLoopback, 0);
    ASSERT_GT(to, 0);
    ASSERT_GT(from, 0);

    LogCapture log;
    EXPECT_EQ(sender.SendTo("hello", 5, kLoopback, to), 5);
    EXPECT_TRUE(log.contains(twf::kStandardOutput,
                             "CIPhoneSocket::SendTo()\n [127.0.0.1:" + std::to_string(to) + "] [5] hello\n"));
    ASSERT_TRUE(Readable(receiver));
    char buffer[32] = {};
    std::string address;
    int32_t port = 0;
    // The address and port are filled in from the datagram itself; their starting values show that
    // they were really written.
    EXPECT_EQ(Received(receiver.RecvFromAny(buffer, sizeof buffer, address, port), buffer), "hello");
    EXPECT_EQ(address, kLoopback);
    EXPECT_EQ(port, from);

    EXPECT_EQ(sender.SendTo("again", 5, kLoopback, to), 5);
    ASSERT_TRUE(Readable(receiver));
    EXPECT_EQ(Received(receiver.RecvFrom(buffer, sizeof buffer, "10.0.0.9", 7), buffer), "again");
    // The address and port given only name the sender in the log.
    EXPECT_TRUE(
        log.contains(twf::kStandardOutput, "CIPhoneSocketIPad::RecvFrom()\n [10.0.0.9:7] [5] again\n"));
    EXPECT_EQ(sender.SendTo("x", 1, "no address", to), -1);
    // A socket that was never created has no valid descriptor, so the system reports EBADF.
    PadSocket none("", 0, nullptr);
    EXPECT_EQ(none.RecvFrom(buffer, sizeof buffer, kLoopback, 7), -1);
    EXPECT_TRUE(
        log.contains(twf::kStandardOutput, "CIPhoneSocketIPad::RecvFrom() [127.0.0.1:7] last error = [" +
                                               std::to_string(EBADF) + "]\n"));
}

TEST_F(PortalSocketTest, ABroadcastNeedsThePermissionAndReachesTheListenersOfItsPort) {
    PhoneSocket receiver("", 0, nullptr);
    ASSERT_EQ(receiver.CreateUdpSocket(), 1);
    const int32_t port = receiver.Bind(nullptr, 0); // any address: a broadcast is not sent to one
    ASSERT_GT(port, 0);
    PadSocket sender("", 0, nullptr);
    ASSERT_EQ(sender.CreateUdpSocket(), 1);
    // The broadcast stays on this machine: the sender may only send through the loopback.
    const char loopback[] = "lo";
    // Some systems do not let an ordinary process tie a socket to an interface. The test is then
    // skipped, since its broadcast could leave the machine.
    if (setsockopt(sender.GetDescriptor(), SOL_SOCKET, SO_BINDTODEVICE, loopback, sizeof loopback) != 0)
        GTEST_SKIP() << "this system lets no process keep a socket on the loopback: " << errno;

    LogCapture log;
    const std::string at = "[" + std::to_string(port) + "]";
    // Without SO_BROADCAST the system refuses the send with EACCES. The same call succeeds below
    // once the option is set.
    EXPECT_LT(sender.SendBroadcast("hello", 5, port), 1);
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "CIPhoneSocketIPad::SendBroadcast() " + at +
                                                       " last error = [" + std::to_string(EACCES) + "]\n"));
    sender.SetBroadcast();
    // Reads the option back from the system, because SetBroadcast() returns nothing to check.
    int on = 0;
    socklen_t size = sizeof on;
    ASSERT_EQ(getsockopt(sender.GetDescriptor(), SOL_SOCKET, SO_BROADCAST, &on, &size), 0);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(sender.SendBroadcast("hello", 5, port), 5);
    EXPECT_TRUE(
        log.contains(twf::kStandardOutput, "CIPhoneSocketIPad::SendBroadcast() " + at + " [5] hello\n"));
    ASSERT_TRUE(Readable(receiver));
    char buffer[32] = {};
    std::string address;
    int32_t from = 0;
    EXPECT_EQ(Received(receiver.RecvFromAny(buffer, sizeof buffer, address, from), buffer), "hello");
    // The sender was never bound; sending gave it a port, and the receiver must see that same one.
    EXPECT_EQ(from, sender.GetLocalPort());
    PadSocket none("", 0, nullptr);
    // With no return value to go by, the failure on a missing descriptor is looked for in the log.
    none.SetBroadcast();
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "CIPhoneSocketIPad::SetBroadcast() last error = [" +
                                                       std::to_string(EBADF) + "]\n"));
}

// What the system's other interfaces say: the IPv4 addresses of the interfaces that are up, the
// loopback's aside; the host name as the kernel keeps it.
std::set<std::string> UpAddressesBesideTheLoopback() {
    // A set, because a machine may have several such addresses and the test asks whether the
    // socket's answer is among them.
    std::set<std::string> addresses;
    ifaddrs* interfaces = nullptr;
    // A failed query gives the same empty set as a machine with no other interface.
    if (getifaddrs(&interfaces) != 0) return addresses;
    for (const ifaddrs* at = interfaces; at; at = at->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET || !(at->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr, text, sizeof text);
        if (std::string(text) != kLoopback) addresses.insert(text);
    }
    // The list was allocated by getifaddrs and is released here, after the texts have been copied
    // out.
    freeifaddrs(interfaces);
    return addresses;
}

TEST_F(PortalSocketTest, TheLocalAddressIsAnUpInterfaceOutsideTheLoopback) {
    PhoneSocket socket("", 0, nullptr);
    // A marker value: it shows whether the call wrote an address. Where no interface qualifies the
    // call still returns 1 and must leave the text alone.
    std::string address = "untouched";
    EXPECT_EQ(socket.GetLocalAddress(address), 1);
    const std::set<std::string> expected = UpAddressesBesideTheLoopback();
    if (expected.empty())
        EXPECT_EQ(address, "untouched");
    else if (expected.size() == 1)
        EXPECT_EQ(address, *expected.begin());
    else
        EXPECT_EQ(expected.count(address), 1u) << address;

    std::string kernelName;
    std::getline(std::ifstream("/proc/sys/kernel/hostname"), kernelName);
    std::string name;
    // Success is 0 here, while GetLocalAddress above returns 1 for it.
    EXPECT_EQ(socket.GetLocalHostName(name), 0);
    EXPECT_EQ(name, kernelName);
    const hostent* host = gethostbyname(kernelName.c_str());
    const std::optional<std::string> ip = socket.GetLocalIp();
    // A host name that does not resolve, or not to IPv4, must give an empty result and not an
    // empty text.
    if (!host || host->h_addrtype != AF_INET) {
        EXPECT_FALSE(ip);
    } else {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, host->h_addr_list[0], text, sizeof text);
        // The first address in the list is the one expected. A missing value becomes "" and fails
        // the comparison.
        EXPECT_EQ(ip.value_or(""), text);
    }
}

} // namespace
} // namespace portaltest
