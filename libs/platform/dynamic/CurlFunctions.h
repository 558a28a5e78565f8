/*
 * Turns one list of libcurl function names into a table of typed pointers, filled from the shared
 * library at run time. Code calls libcurl through the table that curlFunctions() returns, so it
 * needs the headers to compile but no link to the library.
 */
#pragma once

// libcurl, loaded on the first transfer.
#include "platform/dynamic/FunctionTable.h"

#include <curl/curl.h>

namespace platform {

// The soname carries the major version, whose ABI has to match the headers included above.
constexpr char kCurlLibrary[] = "libcurl.so.4";

// Loading is all or nothing: one name the installed library lacks leaves the whole table empty and
// curlFunctions() null. Add a name only if the oldest libcurl to be supported exports it.
#define PLATFORM_CURL_FUNCTIONS(X)                                                                           \
    X(curl_global_init)                                                                                      \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_perform)                                                                                     \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_reset)                                                                                       \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_easy_strerror)                                                                                    \
    X(curl_slist_append)                                                                                     \
    X(curl_slist_free_all)                                                                                   \
    X(curl_share_init)                                                                                       \
    X(curl_share_setopt)                                                                                     \
    X(curl_share_cleanup)

struct CurlFunctions {
    PLATFORM_FUNCTION_TABLE(PLATFORM_CURL_FUNCTIONS)
};

// The library, loaded and globally set up once, before any caller has it; null (logged) where it
// cannot be loaded.
const CurlFunctions* curlFunctions();

} // namespace platform
