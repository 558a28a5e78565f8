// Preloaded into a program under test, it writes one line for each attempt of the program to reach
// the network to the file NETWORK_ATTEMPTS_FILE names, then lets the call go on:
//   "connect inet 127.0.0.1 443", "sendto inet6 ::1 53", "lookup example.org"
// Connections of local (Unix-domain) sockets are not network and are not written. The C library's
// resolver reaches its sockets without going through these entry points, so name lookups are
// written where the program asks for them.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#define RECORD_SETTING "NETWORK_ATTEMPTS_FILE"
#define EXPORTED __attribute__((visibility("default")))

enum { kLineSize = 512 };

typedef int (*ConnectCall)(int, const struct sockaddr*, socklen_t);
typedef ssize_t (*SendToCall)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
typedef ssize_t (*SendMessageCall)(int, const struct msghdr*, int);
typedef int (*SendMessagesCall)(int, struct mmsghdr*, unsigned int, int);
typedef int (*LookupCall)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

static ConnectCall realConnect;
static SendToCall realSendTo;
static SendMessageCall realSendMessage;
static SendMessagesCall realSendMessages;
static LookupCall realLookup;

// Resolved before the program's own code runs, so that no thread races to resolve them. The record
// file is made here too: an empty file tells its reader the recorder was loaded and saw nothing.
__attribute__((constructor)) static void prepare(void) {
    realConnect = (ConnectCall)dlsym(RTLD_NEXT, "connect");
    realSendTo = (SendToCall)dlsym(RTLD_NEXT, "sendto");
    realSendMessage = (SendMessageCall)dlsym(RTLD_NEXT, "sendmsg");
    realSendMessages = (SendMessagesCall)dlsym(RTLD_NEXT, "sendmmsg");
    realLookup = (LookupCall)dlsym(RTLD_NEXT, "getaddrinfo");
    const char* path = getenv(RECORD_SETTING);
    if (!path || !*path) return;
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file >= 0) close(file);
}

// One write of a whole line, so that lines of several threads or processes do not interleave.
static void writeLine(const char* line) {
    const char* path = getenv(RECORD_SETTING);
    if (!path || !*path) return;
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) return;
    const ssize_t written = write(file, line, strlen(line));
    (void)written; // nothing to do about a failed record but let the call go on
    close(file);
}

static void recordAddress(const char* call, const struct sockaddr* address, socklen_t length) {
    if (!address || length < sizeof(sa_family_t)) return;
    char text[INET6_ADDRSTRLEN] = "";
    const char* family = NULL;
    unsigned port = 0;
    if (address->sa_family == AF_INET && length >= sizeof(struct sockaddr_in)) {
        const struct sockaddr_in* in = (const struct sockaddr_in*)address;
        family = "inet";
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (address->sa_family == AF_INET6 && length >= sizeof(struct sockaddr_in6)) {
        const struct sockaddr_in6* in = (const struct sockaddr_in6*)address;
        family = "inet6";
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    if (!family) return;
    char line[kLineSize];
    snprintf(line, sizeof line, "%s %s %s %u\n", call, family, text, port);
    writeLine(line);
}

// A numeric address is read without asking anyone.
static int isNumericHost(const char* host, const struct addrinfo* hints) {
    unsigned char address[sizeof(struct in6_addr)];
    return (hints && (hints->ai_flags & AI_NUMERICHOST)) || inet_pton(AF_INET, host, address) == 1 ||
           inet_pton(AF_INET6, host, address) == 1;
}

EXPORTED int connect(int socket, const struct sockaddr* address, socklen_t length) {
    recordAddress("connect", address, length);
    return realConnect(socket, address, length);
}

EXPORTED ssize_t sendto(int socket, const void* data, size_t size, int flags, const struct sockaddr* address,
                        socklen_t length) {
    recordAddress("sendto", address, length);
    return realSendTo(socket, data, size, flags, address, length);
}

EXPORTED ssize_t sendmsg(int socket, const struct msghdr* message, int flags) {
    if (message) recordAddress("sendmsg", (const struct sockaddr*)message->msg_name, message->msg_namelen);
    return realSendMessage(socket, message, flags);
}

EXPORTED int sendmmsg(int socket, struct mmsghdr* messages, unsigned int count, int flags) {
    for (unsigned int i = 0; messages && i < count; ++i)
        recordAddress("sendmmsg", (const struct sockaddr*)messages[i].msg_hdr.msg_name,
                      messages[i].msg_hdr.msg_namelen);
    return realSendMessages(socket, messages, count, flags);
}

EXPORTED int getaddrinfo(const char* host, const char* service, const struct addrinfo* hints,
                         struct addrinfo** found) {
    if (host && !isNumericHost(host, hints)) {
        char line[kLineSize];
        snprintf(line, sizeof line, "lookup %.*s\n", kLineSize - 16, host);
        writeLine(line);
    }
    return realLookup(host, service, hints, found);
}
