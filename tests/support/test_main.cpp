#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>

// Every test program runs in the locale its environment names (one CI run sets de_DE.UTF-8),
// as the game may on a player's device: numbers in text must never take a decimal comma.
int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  try {
    std::locale::global(std::locale(""));
  } catch (const std::runtime_error&) {
    // A locale the environment names but the system lacks: the classic one stays.
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
