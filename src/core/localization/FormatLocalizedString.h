#pragma once

#include <cstdint>
#include <string>

class LocalizationService;

// The localized text of the id with the value in place of its integer field ("%d" or "%i"; "%%" is
// a percent sign). The texts come from data files, so they are never handed to printf: any other
// field stays as it is written. Cut at 2047 characters; empty without a service.
std::string FormatLocalizedString(const LocalizationService* texts, uint32_t textId, int32_t value);
