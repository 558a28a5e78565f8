#pragma once

#include "online/nexa/TransferLimits.h"

// The limits of every transfer the download machines make, so that a host that stalls or never
// finishes its handshake fails the pack instead of holding the game: the settings
// FABLEMOOR_DOWNLOAD_CONNECT_SECONDS (connection and TLS handshake, 30 by default),
// FABLEMOOR_DOWNLOAD_STALL_SECONDS (no body byte for this long, 30) and
// FABLEMOOR_DOWNLOAD_DEADLINE_SECONDS (one transfer in all, 1800), read at each call.
nexa::TransferLimits GetDownloadLimits();
