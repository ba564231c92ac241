#include <cstdio>

int main() {
  std::puts("airtime: nothing to run yet");
  return 0;
}
