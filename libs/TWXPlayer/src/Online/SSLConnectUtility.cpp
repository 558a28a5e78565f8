/*
 * Carries one TLS handshake through to its end and publishes the outcome through the atomic
 * state_. Init marks the run as started, ConnectBySSL then replaces that with done or failed, and
 * the polling side reads it through GetState.
 */
#include "TWXPlayer/src/Online/SSLConnectUtility.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"

#include <csignal>
#include <openssl/ssl.h>
#include <pthread.h>

int SSLConnectUtility::Init() {
    // Set before the release store, so a reader that sees HANDSHAKE_RUNNING also sees this time.
    startMs_ = PlayerUtility::GetTimeMs();
    state_.store(HANDSHAKE_RUNNING, std::memory_order_release);
    return 0;
}

int SSLConnectUtility::ConnectBySSL() {
    // A peer that goes during the handshake must not end the process: this thread takes no SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    int result = 0;
    int error = SSL_ERROR_NONE;
    do {
        result = SSL_connect(connection_);
        error = result == 1 ? SSL_ERROR_NONE : SSL_get_error(connection_, result);
    } while (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE);
    if (result == 1) {
        PlayerUtility::Log("SSLConnectUtility::ConnectBySSL ssl connect success\n");
        state_.store(HANDSHAKE_DONE, std::memory_order_release);
    } else {
        PlayerUtility::Log("SSLConnectUtility::ConnectBySSL SSL_connect error: ret:%d err:%d\n", result,
                           error);
        state_.store(HANDSHAKE_FAILED, std::memory_order_release);
    }
    // Success and failure return the same value; the outcome is only in state_.
    return -1;
}
