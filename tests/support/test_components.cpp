/*
 * Holds the journal that the test components share and registers those components by name, so
 * scenes can use them.
 */
#include "support/test_components.h"

namespace airtime {

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

void registerTestComponents(ComponentRegistry& registry) {
  registry.add<Journaled>("Journaled");
  registry.add<AllFields>("AllFields");
  registry.addStep<JournalStep>("JournalStep");
}

}  // namespace airtime
