#include "core/options/GameOptions.h"

#include <algorithm>

GameOptions::GameOptions() : promotionEndTime(boost::posix_time::not_a_date_time) {
    std::fill(std::begin(switches), std::end(switches), 1);
}
