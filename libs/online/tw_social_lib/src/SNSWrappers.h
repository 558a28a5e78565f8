#pragma once

#include "online/tw_social_lib/SNSWrapperBase.h"

#include <memory>

// The wrapper of a network, or null for a network this build has none for.
std::unique_ptr<SNSWrapperBase> makeSNSWrapper(int network);
