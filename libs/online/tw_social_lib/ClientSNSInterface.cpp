#include "online/tw_social_lib/ClientSNSInterface.h"

namespace {

constexpr int kLastNetwork = CLIENT_SNS_NUMBER_PHONEBOOK;

} // namespace

void ClientSNSInterface::installWrapper(int network, std::unique_ptr<SNSWrapperBase> wrapper) {
    m_snsWrappers[network] = std::move(wrapper);
}

bool ClientSNSInterface::isSNSSupported(int network) const {
    return wrapper(network) != nullptr;
}

SNSWrapperBase* ClientSNSInterface::wrapper(int network) const {
    auto it = m_snsWrappers.find(network);
    return it == m_snsWrappers.end() ? nullptr : it->second.get();
}

void ClientSNSInterface::onResume() {
    for (int network = 0; network <= kLastNetwork; ++network)
        if (SNSWrapperBase* set = wrapper(network)) set->onResume();
}

bool ClientSNSInterface::handleOpenUrl(int network, const std::string& url) {
    SNSWrapperBase* set = wrapper(network);
    return set && set->handleOpenUrl(url);
}
