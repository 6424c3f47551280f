/*
 * Returns the digest text fixed at compile time through the OVERTAKE_CORE_CONFIG_HASH macro.
 */
#include "src/framework/config/config_hash.hpp"

#ifndef OVERTAKE_CORE_CONFIG_HASH
#define OVERTAKE_CORE_CONFIG_HASH ""
#endif

namespace framework {

std::string_view ConfigHash::HashValue() { return OVERTAKE_CORE_CONFIG_HASH; }

}  // namespace framework
