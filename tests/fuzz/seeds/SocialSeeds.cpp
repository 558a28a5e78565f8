// Seeds of the social library's readers: argument streams as the facade writes them and configuration
// files, with cut streams, huge counts and deep nesting as regressions.
#include "SeedFolders.h"

#include "online/tw_social_lib/SNSWrapperBase.h"
#include "support/NestedText.h"

namespace fuzzseeds {
namespace {

constexpr char kSocialTarget[] = "social";
constexpr char kFacebookTarget[] = "facebook_reply";

// Goes through the request's own write methods, so the bytes follow the format of the library
// instead of a copy of it kept here.
std::string argumentBytes(const std::vector<std::string>& ids, int mode) {
    SNSRequestState request(CLIENT_SNS_TEST, &SNSWrapperBase::getFriends, SNS_REQUEST_TYPE_FRIENDS,
                            SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_PENDING);
    // The count comes first and must equal the number of parameters written after it: the mode and
    // the list.
    request.writeParamCount(2);
    request.writeIntParam(mode);
    request.writeStringListParam(ids);
    const CMemoryStream& stream = request.m_params;
    // The bytes are copied out because the stream belongs to the local request. The size is passed
    // as well, since integers put NULs into the data.
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.getSize());
}

} // namespace

void writeSocialSeeds(const SeedFolders& folders) {
    // The empty id in the middle gives a text of length zero between two ordinary ones.
    const std::string friends = argumentBytes({"alpha", "", "beta"}, 0);
    folders.seed(kSocialTarget, "friends-arguments", friends);
    folders.seed(kSocialTarget, "config.xml",
                 "<?xml version=\"1.0\"?>\n<snsconfig>\n <iphone>\n  <sns name=\"GameCenter\"/>\n"
                 "  <sns name=\"EmailPhonebook\"/>\n  <sns name=\"Test\"/>\n </iphone>\n"
                 " <win32><other/><sns name=\"Facebook\" appID=\"1\"/></win32>\n</snsconfig>\n");
    folders.regression(kSocialTarget, "cut-inside-a-text", friends.substr(0, friends.size() - 2));
    // The parameter count takes four bytes, so two of them are half a count.
    folders.regression(kSocialTarget, "cut-inside-the-count", friends.substr(0, 2));
    // A list that claims two thousand million texts.
    folders.regression(kSocialTarget, "huge-list-count",
                       std::string("\x02\0\0\0\x03\0\0\0\0\0\0\0\x02\0\0\0\xff\xff\xff\x7f", 20));
    // The text claims 0xFFFF = 65535 bytes and has two. The literal is split before "ab" because a
    // and b are hex digits and would be read as part of the \xff escape. The total is 4 + 4 + 2 +
    // 2 = 12.
    folders.regression(kSocialTarget, "text-longer-than-the-stream",
                       std::string("\x01\0\0\0\x01\0\0\0\xff\xff"
                                   "ab",
                                   12));
    folders.regression(kSocialTarget, "fifty-thousand-deep-config",
                       "<snsconfig><iphone><sns name=\"Test\"/>" +
                           testsupport::nestedText(50000, "<a>", "</a>") + "</iphone></snsconfig>");

    // Facebook method replies.
    const std::string users =
        "<?xml version=\"1.0\"?><users_getInfo_response list=\"true\"><user><uid>1</uid>"
        "<name>Ann &amp; Lee</name><pic_square/></user></users_getInfo_response>";
    folders.seed(kFacebookTarget, "users", users);
    folders.seed(kFacebookTarget, "text", "<users_setStatus_response>1</users_setStatus_response>");
    // 73 of the 146 bytes remain, ending in "</ui", inside the name of a closing tag.
    folders.regression(kFacebookTarget, "cut-inside-a-name", users.substr(0, users.size() / 2));
    folders.regression(kFacebookTarget, "ten-thousand-deep", testsupport::nestedText(10000, "<a>", "</a>"));
    // The first reference is far above the last Unicode code point, 0x10FFFF, and the second has
    // no digits at all.
    folders.regression(kFacebookTarget, "bad-reference", "<a>&#99999999999;&#x;</a>");
}

} // namespace fuzzseeds
