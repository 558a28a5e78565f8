#pragma once

#include "plume/base/String.h"
#include "plume/script/ASObject.h"

namespace plume {

// A URLRequest of flash.net: it only holds its url, which is always a string. Class ids 59 and 0.
class ASURLRequest : public ASObject {
public:
    static constexpr int kClassId = 59;

    explicit ASURLRequest(Player* player) : ASObject(player) {}

    bool is(int classId) const override { return classId == kClassId || classId == 0; }
    bool getStandardMember(int id, ASValue* out) override;
    bool setStandardMember(int id, const ASValue& value) override;

    // The url of a string value; any other value gives the empty url.
    void setUrl(const ASValue& value);
    const String& getUrl() const { return url_; }

private:
    String url_;
};

} // namespace plume
