#include "support/test_components.h"

namespace airtime {

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace airtime
