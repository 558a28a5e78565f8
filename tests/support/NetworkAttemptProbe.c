// Tries each kind of call the network recorder tells apart, each against a listener of its own on
// this machine: a Unix-domain connection to the socket path it is given, a TCP connection, a
// datagram by sendto, sendmsg and sendmmsg, a name lookup and a numeric one. It prints the TCP and
// UDP ports ("<tcp> <udp>") and exits 0 only when every call reached its listener.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

static const char kDatagram[] = "probe";
// A datagram that has not come by then never went out.
static const struct timeval kReceiveWait = {2, 0};

static int listenOnUnixPath(const char* path, struct sockaddr_un* address) {
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (strlen(path) >= sizeof address->sun_path) return -1;
    strcpy(address->sun_path, path);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0 || bind(listener, (struct sockaddr*)address, sizeof *address) != 0 ||
        listen(listener, 1) != 0)
        return -1;
    return listener;
}

// A socket of the type bound to a free port of 127.0.0.1, listening when it is a stream.
static int bindLoopback(int type, struct sockaddr_in* address) {
    memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof *address;
    const int socketDescriptor = socket(AF_INET, type, 0);
    if (socketDescriptor < 0 || bind(socketDescriptor, (struct sockaddr*)address, sizeof *address) != 0 ||
        getsockname(socketDescriptor, (struct sockaddr*)address, &length) != 0)
        return -1;
    if (type == SOCK_STREAM && listen(socketDescriptor, 1) != 0) return -1;
    if (type == SOCK_DGRAM &&
        setsockopt(socketDescriptor, SOL_SOCKET, SO_RCVTIMEO, &kReceiveWait, sizeof kReceiveWait) != 0)
        return -1;
    return socketDescriptor;
}

static int connects(int family, const struct sockaddr* address, socklen_t length) {
    const int client = socket(family, SOCK_STREAM, 0);
    const int connected = client >= 0 && connect(client, address, length) == 0;
    if (client >= 0) close(client);
    return connected;
}

static int received(int receiver) {
    char buffer[sizeof kDatagram];
    return recv(receiver, buffer, sizeof buffer, 0) == (ssize_t)sizeof kDatagram;
}

static int sendsDatagrams(int receiver, struct sockaddr_in* address) {
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    if (sender < 0) return 0;
    struct iovec part = {(void*)kDatagram, sizeof kDatagram};
    struct msghdr message = {0};
    message.msg_name = address;
    message.msg_namelen = sizeof *address;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    struct mmsghdr messages[1] = {{message, 0}};
    const int sent = sendto(sender, kDatagram, sizeof kDatagram, 0, (struct sockaddr*)address,
                            sizeof *address) == (ssize_t)sizeof kDatagram &&
                     received(receiver) && sendmsg(sender, &message, 0) == (ssize_t)sizeof kDatagram &&
                     received(receiver) && sendmmsg(sender, messages, 1, 0) == 1 && received(receiver);
    close(sender);
    return sent;
}

static int looksUp(const char* host) {
    struct addrinfo* found = NULL;
    const int answered = getaddrinfo(host, NULL, NULL, &found) == 0 && found;
    if (found) freeaddrinfo(found);
    return answered;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <unix socket path>\n", argv[0]);
        return 2;
    }
    struct sockaddr_un local;
    struct sockaddr_in stream;
    struct sockaddr_in datagram;
    const int localListener = listenOnUnixPath(argv[1], &local);
    const int streamListener = bindLoopback(SOCK_STREAM, &stream);
    const int receiver = bindLoopback(SOCK_DGRAM, &datagram);
    const int reached = localListener >= 0 && streamListener >= 0 && receiver >= 0 &&
                        connects(AF_UNIX, (struct sockaddr*)&local, sizeof local) &&
                        connects(AF_INET, (struct sockaddr*)&stream, sizeof stream) &&
                        sendsDatagrams(receiver, &datagram) && looksUp("localhost") && looksUp("127.0.0.1");
    printf("%u %u\n", ntohs(stream.sin_port), ntohs(datagram.sin_port));
    unlink(argv[1]);
    return reached ? 0 : 1;
}
