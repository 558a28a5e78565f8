/*
 * Starts the web tools only if they are not yet running, so several fixtures can share the
 * instance, and names the loopback server's certificate in FABLEMOOR_CA_FILE from construction to
 * destruction.
 */
#include "support/WebToolsFixture.h"

#include "twwebtools/TwWebTools.h"

#include <cstdlib>

namespace testsupport {

void InitializeWebTools() {
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    if (!twwt::TwWebTools::IsInitialized()) tools->Initialize(twwt::TwWebTools::CreationSettings());
}

TrustedLoopbackServer::TrustedLoopbackServer() : server_(LoopbackHttpServer::Scheme::HTTPS) {
    InitializeWebTools();
    setenv("FABLEMOOR_CA_FILE", server_.CertificateFile().c_str(), 1);
}

TrustedLoopbackServer::~TrustedLoopbackServer() {
    unsetenv("FABLEMOOR_CA_FILE");
}

} // namespace testsupport
