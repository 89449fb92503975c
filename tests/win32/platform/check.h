#pragma once
// A minimal checker for a test program of named cases: every failed check is printed with its
// place, and the run ends with one line "platform: N passed, M failed".

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace check {

inline int& FailuresInCase() {
  static int failures = 0;
  return failures;
}

inline void Fail(const std::string& what, const char* file, int line) {
  ++FailuresInCase();
  std::printf("  FAILED %s:%d: %s\n", file, line, what.c_str());
  std::fflush(stdout);
}

template <typename A, typename B>
void Equal(const A& actual, const B& expected, const char* actual_text, const char* expected_text,
           const char* file, int line) {
  if (actual == expected) return;
  std::ostringstream message;
  message << actual_text << " is " << actual << ", expected " << expected_text << " = " << expected;
  Fail(message.str(), file, line);
}

struct Case {
  const char* name;
  std::function<void()> run;
};

// Runs the cases in order; returns the number that failed.
inline int RunCases(const char* suite, const std::vector<Case>& cases) {
  int passed = 0;
  int failed = 0;
  for (const Case& test : cases) {
    FailuresInCase() = 0;
    std::printf("[ RUN  ] %s\n", test.name);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    test.run();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    if (FailuresInCase() == 0) {
      ++passed;
      std::printf("[  OK  ] %s (%lld ms)\n", test.name, static_cast<long long>(ms));
    } else {
      ++failed;
      std::printf("[ FAIL ] %s (%lld ms)\n", test.name, static_cast<long long>(ms));
    }
    std::fflush(stdout);
  }
  std::printf("%s: %d passed, %d failed\n", suite, passed, failed);
  std::fflush(stdout);
  return failed;
}

}  // namespace check

#define CHECK(condition) \
  ((condition) ? void() : check::Fail("CHECK(" #condition ")", __FILE__, __LINE__))
// With a message for the failure, built only when it fails.
#define CHECK_MSG(condition, message) \
  ((condition) ? void() : check::Fail(std::string(message), __FILE__, __LINE__))
#define CHECK_EQ(actual, expected) \
  check::Equal((actual), (expected), #actual, #expected, __FILE__, __LINE__)
