#include "plume/ASValue.h"

#include <cmath>

namespace plume {

void ASValue::setBool(bool value) {
    kind_ = BOOLEAN;
    boolean_ = value;
}

void ASValue::setNumber(double value) {
    kind_ = NUMBER;
    number_ = value;
}

void ASValue::setString(const std::string& value) {
    kind_ = STRING;
    text_ = value;
}

bool ASValue::toBool() const {
    switch (kind_) {
    case BOOLEAN:
        return boolean_;
    case NUMBER:
        return number_ != 0.0 && !std::isnan(number_);
    case STRING:
        return !text_.empty();
    case UNDEFINED:
        break;
    }
    return false;
}

} // namespace plume
