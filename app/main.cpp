#include "platform/log.h"

int main() {
  zr::Log("Zirurize: the game is not wired yet.");
  return 0;
}
