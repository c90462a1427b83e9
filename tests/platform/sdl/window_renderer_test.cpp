// Which renderer draws the window: GL only on graphics hardware, SDL's
// software renderer otherwise, judged before GL is loaded where it can be.

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/window_renderer.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

TEST(WindowRendererTest, GlRendererStringsOfSoftwareRasterisersAreKnown) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The AMD entry mentions LLVM although it is hardware, so that word alone must not decide. An
  // empty string does not count as software.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareGlRenderer(c.renderer), c.software) << c.renderer;
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : _name(name) {
    // The old value is copied because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) _old = old;
    // A null value unsets the variable for the scope.
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty _old means the variable was not set before, which differs from being set to an empty
  // string.
  ~ScopedEnvironment() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }
  // A copy would restore the variable a second time.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(WindowRendererTest, MesaToldToDrawInSoftwareMeansSoftware) {
  struct Case {
    const char* always;
    const char* gallium;
  };
  const Case cases[] = {{"1", nullptr}, {"true", nullptr}, {nullptr, "llvmpipe"}, {nullptr, "softpipe"}};
  for (const Case& c : cases) {
    // Both variables are controlled in each case, the unused one being unset, so the outer
    // environment cannot decide the result.
    ScopedEnvironment always("LIBGL_ALWAYS_SOFTWARE", c.always);
    ScopedEnvironment gallium("GALLIUM_DRIVER", c.gallium);
    // Streams whichever value is set, as a null char pointer must not be streamed.
    EXPECT_TRUE(GlCanOnlyBeSoftware()) << (c.always ? c.always : c.gallium);
  }
}

using WindowRendererChoiceTest = SdlTest;

TEST_F(WindowRendererChoiceTest, WithoutDisplayHardwareTheSoftwareRendererDrawsTheWindow) {
  EXPECT_TRUE(platform->IsSoftwareRenderer());
  EXPECT_EQ(platform->RendererName(), "software");
  // SDL is asked directly too, so the check does not rest on the platform's own account.
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(platform->Renderer(), &info), 0);
  EXPECT_STREQ(info.name, "software");
}

}  // namespace
}  // namespace zr::testing
