#pragma once
// A TQuik on the fake library and a headless window, with the window kept at hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "gateway/quik.h"
#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"
#include "support/fake_trans2quik.h"

namespace velkor::testing {

// A transaction of `text` alone, for the gateway's own tests.
inline Transaction TextOnly(std::string text) {
  return {std::move(text), {}, {}};
}

class QuikFixture : public ::testing::Test {
 protected:
  QuikFixture() {
    ResetFake();
    Create(FakeApi());
  }

  void Create(const Trans2QuikApi& api, std::unique_ptr<platform::HeadlessWindow> owned =
                                            std::make_unique<platform::HeadlessWindow>()) {
    quik.reset();
    window = owned.get();
    quik = std::make_unique<TQuik>(api, std::move(owned), system);
  }

  platform::FakeSystem system;
  std::unique_ptr<TQuik> quik;
  platform::HeadlessWindow* window = nullptr;  // owned by quik
};

}  // namespace velkor::testing
